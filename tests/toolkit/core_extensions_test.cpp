/*
 * Tests the helpers for collections, vectors, layers and strings that work without a Runtime. Each
 * test feeds plain values through a helper and compares the result, with most of the weight on the
 * edges: empty input, null elements, zero length, negative numbers and values out of range.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <optional>
#include <queue>
#include <stdexcept>
#include <string>
#include <vector>

#include "toolkit/core/collection_extensions.h"
#include "toolkit/core/physics_extensions.h"
#include "toolkit/core/string_extensions.h"
#include "toolkit/core/vector_extensions.h"

namespace {

namespace ext = Tamsel::TamselExtensions;
namespace text = Tamsel::TamselStringExtensions;

enum class Kind { Stone, Wood, Gold };

TEST(CollectionExtensions, RandWithOutKeepsSequenceOrder) {
    const std::vector<int> sequence{5, 1, 4, 1, 3};
    // Both 1s go, not just the first, and the rest keep their order.
    EXPECT_EQ(ext::RandWithOut(sequence, std::vector<int>{1, 3}), (std::vector<int>{5, 4}));
    EXPECT_EQ(ext::RandWithOut(sequence, std::vector<int>{}), sequence);
    EXPECT_TRUE(ext::RandWithOut(std::vector<int>{}, sequence).empty());
}

TEST(CollectionExtensions, InsideByValueForEnumsAndByIdentityForObjects) {
    const std::vector<Kind> kinds{Kind::Stone, Kind::Gold};
    EXPECT_TRUE(ext::Inside(Kind::Gold, kinds));
    EXPECT_TRUE(ext::Outside(Kind::Wood, kinds));

    // Two variables with the same value, so only their addresses can tell them apart.
    int a = 1, b = 1;
    const std::vector<const int*> objects{&a};
    EXPECT_TRUE(ext::Inside(&a, objects));
    EXPECT_FALSE(ext::Inside(&b, objects));  // equal value, other object
}

TEST(CollectionExtensions, QueueHelpers) {
    auto queue = ext::ListToQueue(std::vector<int>{1, 2, 3});
    // Returns the front element and moves it to the back: {1, 2, 3} becomes {2, 3, 1}.
    EXPECT_EQ(ext::GetToLast(queue), 1);
    // Despite its name this also takes the front, 2, and moves it to the back, which gives the
    // order {3, 1, 2} read out below.
    EXPECT_EQ(ext::LastOne(queue), 2);
    std::vector<int> order;
    for (; !queue.empty(); queue.pop()) order.push_back(queue.front());
    EXPECT_EQ(order, (std::vector<int>{3, 1, 2}));

    EXPECT_TRUE(ext::ListToQueue(std::vector<int>{}).empty());
    std::queue<int> empty;
    EXPECT_THROW(ext::GetToLast(empty), std::out_of_range);
}

TEST(CollectionExtensions, GetOutLastRemovesTheFirstEqualElement) {
    std::vector<int> list{7, 2, 7};
    // The last element gives the value, but the first one equal to it is removed. In {7, 2, 7} the
    // 7 at the front goes, leaving {2, 7}.
    EXPECT_EQ(ext::GetOutLast(list), 7);
    EXPECT_EQ(list, (std::vector<int>{2, 7}));
    std::vector<int> empty;
    EXPECT_THROW(ext::GetOutLast(empty), std::out_of_range);
}

TEST(CollectionExtensions, IndexOfScansRowMajorAndSkipsEmptyElements) {
    const std::vector<std::vector<int>> grid{{1, 2, 3}, {4, 2, 6}};
    // The pair is row, then column. The 2 in the first row is found before the one in the second.
    EXPECT_EQ(ext::IndexOf(grid, 2), std::make_pair(0, 1));
    EXPECT_EQ(ext::IndexOf(grid, 6), std::make_pair(1, 2));
    EXPECT_EQ(ext::IndexOf(grid, 9), std::make_pair(-1, -1));
    EXPECT_EQ(ext::IndexOf(std::vector<std::vector<int>>{}, 1), std::make_pair(-1, -1));

    // Looking for nothing finds nothing, even where the grid holds nothing.
    int x = 0;
    // A null pointer, an empty optional and an empty shared_ptr each count as nothing, both as the
    // element and as the value looked for.
    const std::vector<std::vector<int*>> pointers{{nullptr, &x}};
    EXPECT_EQ(ext::IndexOf(pointers, static_cast<int*>(nullptr)), std::make_pair(-1, -1));
    EXPECT_EQ(ext::IndexOf(pointers, &x), std::make_pair(0, 1));
    const std::vector<std::vector<std::optional<int>>> optionals{{std::nullopt, 4}};
    EXPECT_EQ(ext::IndexOf(optionals, std::optional<int>()), std::make_pair(-1, -1));
    // A plain value can be looked up among optionals; the empty one before it is skipped but still
    // counts in the column.
    EXPECT_EQ(ext::IndexOf(optionals, 4), std::make_pair(0, 1));
    const std::vector<std::vector<std::shared_ptr<int>>> shared{{nullptr}};
    EXPECT_EQ(ext::IndexOf(shared, nullptr), std::make_pair(-1, -1));
}

TEST(VectorExtensions, GetBetweenPoint) {
    const glm::vec3 start(1, 2, 3), end(3, 2, 3);
    // The percent is a fraction of the way and is not clamped. From x = 1 to 3, a percent of 2
    // gives 1 + 2 * 2 = 5, and -1 gives 1 - 2 = -1.
    const struct {
        float percent;
        glm::vec3 expected;
    } cases[] = {
        {0.0f, start}, {0.5f, {2, 2, 3}}, {1.0f, end}, {2.0f, {5, 2, 3}}, {-1.0f, {-1, 2, 3}}};
    for (const auto& c : cases) {
        const glm::vec3 point = ext::GetBetweenPoint(start, end, c.percent);
        EXPECT_NEAR(glm::length(point - c.expected), 0.0f, 1e-5f) << "percent " << c.percent;
    }
    // Without a percent the middle is returned.
    EXPECT_EQ(ext::GetBetweenPoint(start, end), glm::vec3(2, 2, 3));
    // Equal points have no direction between them, yet the result must be exactly the start and
    // not NaN.
    for (float percent : {0.0f, 0.5f, 7.0f})
        EXPECT_EQ(ext::GetBetweenPoint(start, start, percent), start);
    // A distance of a millionth is treated as none, so even a percent of 1 gives the start.
    EXPECT_EQ(ext::GetBetweenPoint(start, start + glm::vec3(0.000001f, 0, 0), 1.0f), start);
}

TEST(VectorExtensions, PlaneProjectionsAndProducts) {
    EXPECT_EQ(ext::ToV2(glm::vec3(1, 2, 5)), glm::vec2(1, 5));
    // With y at zero, negative zero or NaN the second part is z; with a real y, as in the last
    // case, it is y.
    EXPECT_EQ(ext::ToV2YZ(glm::vec3(1, 0, 5)), glm::vec2(1, 5));
    EXPECT_EQ(ext::ToV2YZ(glm::vec3(1, -0.0f, 5)), glm::vec2(1, 5));
    EXPECT_EQ(ext::ToV2YZ(glm::vec3(1, std::nanf(""), 5)), glm::vec2(1, 5));
    EXPECT_EQ(ext::ToV2YZ(glm::vec3(1, 2, 5)), glm::vec2(1, 2));
    EXPECT_EQ(ext::MultiplyVector3(glm::vec3(1, -2, 3), glm::vec3(4, 5, -6)),
              glm::vec3(4, -10, -18));
    // The total comes first: 1 out of 4 is 0.25. A total of zero is divided by as it stands, which
    // gives infinity or NaN.
    EXPECT_FLOAT_EQ(ext::Progress(4, 1), 0.25f);
    EXPECT_TRUE(std::isinf(ext::Progress(0, 3)));
    EXPECT_TRUE(std::isnan(ext::Progress(0, 0)));
}

TEST(PhysicsExtensions, CompareLayerUsesTheLowFiveBits) {
    // Bit 31 is included to cover the highest layer, which a signed shift could get wrong.
    const std::uint32_t mask = (1u << 3) | (1u << 31);
    EXPECT_TRUE(ext::CompareLayer(mask, 3));
    EXPECT_TRUE(ext::CompareLayer(mask, 31));
    EXPECT_TRUE(ext::CompareLayer(mask, 35));  // 35 & 31 == 3
    EXPECT_TRUE(ext::CompareLayer(mask, -1));  // -1 & 31 == 31
    EXPECT_FALSE(ext::CompareLayer(mask, 4));
    EXPECT_FALSE(ext::CompareLayer(0, 0));
}

TEST(StringExtensions, AddColor) {
    // Each channel is scaled to 255 and rounded: 0.5 gives 127.5 and so 80 in hex, 0.2 gives 51
    // and so 33.
    const struct {
        glm::vec4 color;
        const char* expected;
    } cases[] = {
        {{1, 0, 0, 1}, "<color=#FF0000>Hi</color>"},
        {{0, 1, 0, 0}, "<color=#00FF00>Hi</color>"},  // alpha is not written
        {{0, 1, 1, 1}, "<color=#00FFFF>Hi</color>"},
        {{0.5f, 0.5f, 0.5f, 1}, "<color=#808080>Hi</color>"},
        {{2, -1, 0.2f, 1}, "<color=#FF0033>Hi</color>"},  // out of range is clamped
    };
    for (const auto& c : cases) EXPECT_EQ(text::AddColor("Hi", c.color), c.expected);
    // A color without alpha is accepted, and empty text still gets its tags.
    EXPECT_EQ(text::AddColor("", glm::vec3(0, 0, 1)), "<color=#0000FF></color>");
}

TEST(StringExtensions, FormatMinutesAndAddZero) {
    // Minutes and seconds are rounded down and the seconds keep the sign of the time. 125.7 leaves
    // 5.7 and shows 05, while -5.5 gives -1 minutes and -6 seconds. Minutes may grow past two
    // digits, as 6000 / 60 = 100 shows.
    const struct {
        float time;
        const char* expected;
    } minutes[] = {
        {125.7f, "02:05"}, {6000.0f, "100:00"}, {59.9f, "00:59"}, {0.0f, "00:00"},
        {60.0f, "01:00"},  {-30.0f, "-1:-30"},  {-5.5f, "-1:-6"},
    };
    for (const auto& c : minutes) EXPECT_EQ(text::FormatMinutes(c.time), c.expected) << c.time;

    // The zero goes before single digits from 0 to 9; negative numbers are left as they are.
    const struct {
        int n;
        const char* expected;
    } zeros[] = {{0, "00"}, {7, "07"}, {9, "09"}, {10, "10"}, {-3, "-3"}, {123, "123"}};
    for (const auto& c : zeros) EXPECT_EQ(text::AddZero(c.n), c.expected) << c.n;
}

}  // namespace
