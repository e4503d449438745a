/*
 * Loads scenes through a JSON build list and checks the order in which their components come to
 * life. A probe component writes its lifecycle calls into one shared journal, which the test
 * clears, fills by loading scene 0 and then searches. The list has to be installed first, because
 * scenes are loaded by their index in it. A list that cannot be read is reported with file and
 * position and leaves the runtime's list empty.
 */
#include "engine/assets/scene_build_list.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "asset_test_fixture.h"
#include "engine/assets/registrar.h"
#include "engine/core/scene.h"

using namespace engine;

namespace {

std::vector<std::string>& journal() {
    static std::vector<std::string> lines;
    return lines;
}

class StageProbe : public Component {
  public:
    std::string label;
    Handle<StageProbe> partner;
    // The partner's label is part of the line, so "a.create+b" shows that the handle was bound and
    // b's label was filled before a's hook ran.
    void onCreate() override {
        journal().push_back(label + ".create" + (partner ? "+" + partner->label : ""));
    }
    void onStart() override { journal().push_back(label + ".start"); }
};

const auto kStageProbe = Registrar<StageProbe>("StageProbe")
                             .field("label", &StageProbe::label)
                             .field("partner", &StageProbe::partner);

// An empty partner leaves the field out, so the handle stays unset and the create line has no "+"
// part.
std::string probe(const std::string& label, const std::string& partner = "") {
    std::string fields = R"("label": ")" + label + "\"";
    if (!partner.empty()) fields += R"(, "partner": ")" + partner + "\"";
    return R"({"type": "StageProbe", "fields": {)" + fields + "}}";
}

}  // namespace

TEST_F(AssetTest, ScenesFromTheBuildListCreateEveryComponentBeforeStartingAny) {
    write("scenes/build.json", R"({"scenes": ["scenes/first.json", "scenes/second.json"]})");
    // A points forward to B by path, while b names by id the object it sits on itself.
    write("scenes/first.json", R"({"objects": [
      {"name": "A", "components": [)" +
                                   probe("a", "/B") + R"(],
       "children": [{"name": "C", "components": [)" +
                                   probe("c") + R"(]}]},
      {"name": "B", "id": "b", "components": [)" +
                                   probe("b", "#b") + R"(]},
      {"name": "D", "active": false, "components": [)" +
                                   probe("d") + R"(]}
    ]})");
    write("scenes/second.json", R"({"objects": [{"name": "Only"}]})");
    ASSERT_TRUE(installSceneBuildList(rt));
    ASSERT_EQ(rt.buildList().size(), 2u);
    EXPECT_EQ(rt.buildList()[1].name, "second");

    journal().clear();
    rt.loadSceneNow(0);
    EXPECT_EQ(rt.activeScene().name(), "first");
    const auto& j = journal();
    // Gives j.size() for a missing line, so "less than size" means found and "equal to size" means
    // absent.
    auto at = [&](const std::string& s) { return std::find(j.begin(), j.end(), s) - j.begin(); };
    long lastCreate = -1, firstStart = -1;
    for (long i = 0; i < static_cast<long>(j.size()); ++i) {
        if (j[i].find(".create") != std::string::npos) lastCreate = i;
        if (j[i].ends_with(".start") && firstStart < 0) firstStart = i;
    }
    ASSERT_GE(firstStart, 0);
    EXPECT_LT(lastCreate, firstStart);
    // References are bound before creation, across objects in either order.
    EXPECT_LT(at("a.create+b"), static_cast<long>(j.size()));
    EXPECT_LT(at("b.create+b"), static_cast<long>(j.size()));
    EXPECT_EQ(at("d.create"), static_cast<long>(j.size()));  // inactive: not yet
    // The three are a, b and c; d sits on an inactive object.
    EXPECT_EQ(std::count_if(j.begin(), j.end(), [](auto& s) { return s.ends_with(".start"); }), 3);

    rt.loadSceneNow(1);
    EXPECT_EQ(rt.activeScene().name(), "second");
    EXPECT_TRUE(rt.find("Only"));
    EXPECT_FALSE(rt.find("A"));
    EXPECT_EQ(errorLines(), 0) << errorText();
}

TEST_F(AssetTest, ABadBuildListIsReportedAndInstallsNothing) {
    write("scenes/build.json", R"({"scenes": [42]})");
    EXPECT_FALSE(installSceneBuildList(rt));
    EXPECT_TRUE(cap->contains("scenes/build.json: /scenes/0: expected the path of a scene file"));
    EXPECT_TRUE(rt.buildList().empty());
    EXPECT_FALSE(installSceneBuildList(rt, "scenes/nothing.json"));
    EXPECT_TRUE(cap->contains("scenes/nothing.json: /: no such file"));
}
