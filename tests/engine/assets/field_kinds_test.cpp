/*
 * Loads a template that fills a component with many kinds of field, written in their different
 * JSON forms, and checks each value on the instantiated object. The registrars run during static
 * initialisation and tie JSON names to members, enum names to values and the probe to its base
 * type. The first test reaches those entries through the loader, by the type name in the file, and
 * the second asks the type registry for them directly. A field missing from its registrar is
 * therefore unknown to both, even though the member exists.
 */
#include <gtest/gtest.h>

#include <array>

#include "asset_test_fixture.h"
#include "engine/assets/registrar.h"

using namespace engine;

namespace {

// Scared follows Angry and so is 6, the number written for moodByValue. The gap after Calm keeps
// values apart from list positions: position 2 is Scared, while the value 2 is no mood at all.
enum class KindsMood { Calm, Angry = 5, Scared };

// A plain record like a level list entry.
struct KindsLevel {
    std::string levelname;
    std::shared_ptr<const ObjectTemplate> levelTemplate;
    int seed = 0;
};

// The defaults for height and top are not zero, so a record whose JSON leaves them out shows
// whether its own defaults survived or it was merely zeroed.
struct KindsWall {
    bool enabled = false;
    float airWallHeight = 1;
    bool top = true;
};

class KindsBase : public Component {
  public:
    int baseValue = 0;
};

class KindsProbe : public KindsBase {
  public:
    int count = 0;
    // The test writes 200, which fits in eight unsigned bits but would turn negative in eight
    // signed ones.
    uint8_t small = 0;
    float speed = 0;
    double precise = 0;
    bool flag = false;
    std::string label;
    Vec2 v2{0};
    Vec3 v3{0};
    Vec4 v4{0};
    Color tint{0};
    Color hex{0};
    Quat euler = identityQuat();
    Quat quat = identityQuat();
    KindsMood mood = KindsMood::Calm;
    KindsMood moodByValue = KindsMood::Calm;
    std::vector<int> numbers;
    // std::vector<bool> hands out proxies instead of bool references, so a list reader that takes
    // a reference to each element cannot serve it.
    std::vector<bool> switches;
    // Starts at 7 so that a short JSON list shows what it left alone: [1, 2] must give 1, 2, 7,
    // not 1, 2, 0.
    std::array<float, 3> triple{7, 7, 7};
    std::vector<KindsLevel> levelList;
    KindsWall wall;
    std::vector<Handle<Transform>> points;
    std::map<std::string, KindsWall> walls;
    Vec2 range{0};  // written "min..max": a field with a reader of its own
};

// Splits the text at the first "..", so the single dot of a decimal is passed over: in "0.5..2"
// the dots are found at index 3, leaving "0.5" before them and "2" from index 5 on. A value that
// is not a string returns false without a message of its own, while missing dots are reported
// through ctx. In both cases out is left untouched.
bool readRange(const Json& j, Vec2& out, ReadContext& ctx) {
    if (!j.is_string()) return false;
    const std::string& s = j.get_ref<const std::string&>();
    size_t dots = s.find("..");
    if (dots == std::string::npos) {
        ctx.error("expected \"min..max\"");
        return false;
    }
    out = Vec2(std::stof(s.substr(0, dots)), std::stof(s.substr(dots + 2)));
    return true;
}

const EnumRegistrar<KindsMood> kMood("KindsMood", {{"Calm", KindsMood::Calm},
                                                   {"Angry", KindsMood::Angry},
                                                   {"Scared", KindsMood::Scared}});
const auto kLevel = Registrar<KindsLevel>("KindsLevel")
                        .field("levelname", &KindsLevel::levelname)
                        .field("levelTemplate", &KindsLevel::levelTemplate)
                        .field("seed", &KindsLevel::seed);
const auto kWall = Registrar<KindsWall>("KindsWall")
                       .field("enabled", &KindsWall::enabled)
                       .field("airWallHeight", &KindsWall::airWallHeight)
                       .field("top", &KindsWall::top);
// The base has an entry of its own, which the probe's base<KindsBase>() refers to; baseValue is
// not listed again among the probe's fields.
const auto kBase = Registrar<KindsBase>("KindsBase").field("baseValue", &KindsBase::baseValue);
const auto kProbe = Registrar<KindsProbe>("KindsProbe")
                        .base<KindsBase>()
                        .field("count", &KindsProbe::count)
                        .field("small", &KindsProbe::small)
                        .field("speed", &KindsProbe::speed)
                        .field("precise", &KindsProbe::precise)
                        .field("flag", &KindsProbe::flag)
                        .field("label", &KindsProbe::label)
                        .field("v2", &KindsProbe::v2)
                        .field("v3", &KindsProbe::v3)
                        .field("v4", &KindsProbe::v4)
                        .field("tint", &KindsProbe::tint)
                        .field("hex", &KindsProbe::hex)
                        .field("euler", &KindsProbe::euler)
                        .field("quat", &KindsProbe::quat)
                        .field("mood", &KindsProbe::mood)
                        .field("moodByValue", &KindsProbe::moodByValue)
                        .field("numbers", &KindsProbe::numbers)
                        .field("switches", &KindsProbe::switches)
                        .field("triple", &KindsProbe::triple)
                        .field("levelList", &KindsProbe::levelList)
                        .field("wall", &KindsProbe::wall)
                        .field("points", &KindsProbe::points)
                        .field("walls", &KindsProbe::walls)
                        .field("range", &KindsProbe::range, readRange);

void expectQuat(const Quat& a, const Quat& b) {
    // A quaternion and its negative describe the same rotation, so the sign of the dot product is
    // ignored. For unit quaternions it is 1 in size just when the rotations agree; an input of
    // another length fails as well.
    EXPECT_NEAR(std::abs(glm::dot(a, b)), 1.0f, 1e-5f) << "rotations differ";
}

}  // namespace

TEST_F(AssetTest, EveryFieldKindReadsItsJsonForms) {
    write("levels/a.json", R"({"name": "LevelA"})");
    write("levels/b.json", R"({"name": "LevelB"})");
    // Some values are written in a less obvious form: count is a whole number with a decimal
    // point, v3 and quat are objects, tint has no alpha, triple is one element short, "Second" has
    // no seed, and points mixes an id, a path and a null.
    write("t.json", R"({
      "components": [{"type": "KindsProbe", "fields": {
        "baseValue": 11,
        "count": 3.0, "small": 200, "speed": 1.5, "precise": 0.25, "flag": true, "label": "hi",
        "v2": [1, 2], "v3": {"x": 1, "y": 2, "z": 3}, "v4": [1, 2, 3, 4],
        "tint": {"r": 1, "g": 0.5, "b": 0}, "hex": "#FF800080",
        "euler": [0, 90, 0], "quat": {"x": 0, "y": 0, "z": 1, "w": 1},
        "mood": "Angry", "moodByValue": 6,
        "numbers": [4, 5, 6], "switches": [true, false, true], "triple": [1, 2],
        "levelList": [
          {"levelname": "First", "levelTemplate": "levels/a.json", "seed": 10},
          {"levelname": "Second", "levelTemplate": "levels/b.json"},
          {"levelname": "Again", "levelTemplate": "levels/./a.json", "seed": 11},
          {"levelname": "Empty", "levelTemplate": null}
        ],
        "wall": {"enabled": true, "airWallHeight": 2.5},
        "points": ["#p1", "/P2", null],
        "walls": {"north": {"airWallHeight": 3}, "south": {}},
        "range": "0.5..2"
      }}],
      "children": [{"name": "P1", "id": "p1"}, {"name": "P2"}]
    })");
    auto t = load("t.json");
    ASSERT_TRUE(t);
    SceneObject* o = t->instantiate(rt);
    auto* p = o->getComponent<KindsProbe>();
    ASSERT_TRUE(p);
    // Needed besides the value checks: a null that was refused would leave the same empty handle
    // or template as one that was accepted, and only the log tells them apart.
    EXPECT_EQ(errorLines(), 0) << errorText();

    EXPECT_EQ(p->baseValue, 11);
    EXPECT_EQ(p->count, 3);
    EXPECT_EQ(p->small, 200);
    EXPECT_FLOAT_EQ(p->speed, 1.5f);
    EXPECT_DOUBLE_EQ(p->precise, 0.25);
    EXPECT_TRUE(p->flag);
    EXPECT_EQ(p->label, "hi");
    EXPECT_EQ(p->v2, Vec2(1, 2));
    EXPECT_EQ(p->v3, Vec3(1, 2, 3));
    EXPECT_EQ(p->v4, Vec4(1, 2, 3, 4));
    // The file gives no alpha, and the result is 1 although the member starts at 0, so a color
    // without alpha is read as opaque.
    EXPECT_EQ(p->tint, Color(1, 0.5f, 0, 1));
    // In "#FF800080" each pair of digits is one channel, with alpha last. The second and fourth
    // pairs are 80, which is 128 of 255, or about 0.502.
    EXPECT_NEAR(p->hex.y, 128 / 255.0f, 1e-6f);
    EXPECT_NEAR(p->hex.w, 128 / 255.0f, 1e-6f);
    expectQuat(p->euler, quatFromEuler({0, 90, 0}));
    // The file's 0, 0, 1, 1 has length 1.414, so this holds only if the reader normalizes it.
    // Scaled to unit length it is 0, 0, 0.707, 0.707, which is a quarter turn about z.
    expectQuat(p->quat, angleAxis(90, {0, 0, 1}));
    EXPECT_EQ(p->mood, KindsMood::Angry);
    EXPECT_EQ(p->moodByValue, KindsMood::Scared);
    EXPECT_EQ(p->numbers, (std::vector<int>{4, 5, 6}));
    EXPECT_EQ(p->switches, (std::vector<bool>{true, false, true}));
    EXPECT_EQ(p->triple, (std::array<float, 3>{1, 2, 7}));
    EXPECT_EQ(p->range, Vec2(0.5f, 2));

    ASSERT_EQ(p->levelList.size(), 4u);
    EXPECT_EQ(p->levelList[0].levelname, "First");
    EXPECT_EQ(p->levelList[0].seed, 10);
    // "Second" leaves out seed and must get the record's default, not the 10 read for the entry
    // before it.
    EXPECT_EQ(p->levelList[1].seed, 0);
    ASSERT_TRUE(p->levelList[1].levelTemplate);
    EXPECT_EQ(p->levelList[1].levelTemplate->name(), "LevelB");
    // One template per file, however the path is spelled.
    EXPECT_EQ(p->levelList[0].levelTemplate, p->levelList[2].levelTemplate);
    EXPECT_FALSE(p->levelList[3].levelTemplate);

    EXPECT_TRUE(p->wall.enabled);
    EXPECT_FLOAT_EQ(p->wall.airWallHeight, 2.5f);
    EXPECT_TRUE(p->wall.top);  // left alone: the record's default

    // The size is checked before the lookups because operator[] on a map adds a missing key, which
    // would hide that "north" or "south" was never read. The empty "south" still makes an entry,
    // with the default height of 1.
    ASSERT_EQ(p->walls.size(), 2u);
    EXPECT_FLOAT_EQ(p->walls["north"].airWallHeight, 3);
    EXPECT_FLOAT_EQ(p->walls["south"].airWallHeight, 1);

    ASSERT_EQ(p->points.size(), 3u);
    // An id and a path both lead to the transform of a child of this very instance, and the null
    // keeps its place as an empty third handle.
    EXPECT_EQ(p->points[0].get(), o->transform().findChild("P1"));
    EXPECT_EQ(p->points[1].get(), o->transform().findChild("P2"));
    EXPECT_FALSE(p->points[2]);
}

TEST(TypeRegistry, DescribesRegisteredFieldsForTools) {
    const TypeInfo* info = TypeRegistry::instance().find("KindsProbe");
    ASSERT_TRUE(info);
    EXPECT_TRUE(info->isComponent());
    auto kindOf = [&](const char* name) {
        auto found = TypeRegistry::instance().findField(*info, name);
        // Custom doubles as the answer for a field that was not found. None of the checks below
        // expects it, so a missing field fails them.
        return found.field ? found.field->kind : FieldKind::Custom;
    };
    EXPECT_EQ(kindOf("mood"), FieldKind::Enum);
    EXPECT_EQ(kindOf("levelList"), FieldKind::List);
    EXPECT_EQ(kindOf("wall"), FieldKind::Record);
    EXPECT_EQ(kindOf("baseValue"), FieldKind::Int);  // from the registered base
    auto points = TypeRegistry::instance().findField(*info, "points");
    ASSERT_TRUE(points.field);
    // For a list, the target type is that of one element, the handle, and not that of the vector
    // around it.
    EXPECT_EQ(points.field->targetType, std::type_index(typeid(Handle<Transform>)));
    // Records and components go through the same Registrar; KindsLevel does not derive from
    // Component, and the registry has to keep the two apart.
    EXPECT_FALSE(TypeRegistry::instance().find("KindsLevel")->isComponent());
    const RegisteredEnum* mood = TypeRegistry::instance().findEnum(typeid(KindsMood));
    ASSERT_TRUE(mood);
    EXPECT_EQ(mood->values.size(), 3u);
}
