/*
 * Writes small template files and a scene into the test's asset folder, loads the scene and checks
 * what the manager built from its table returns. Two template items are then filled straight from
 * a folder, without the manager. The scene loader and build list must be in place before the load.
 */
#include "toolkit/pool/templates_manager.h"

#include "engine/assets/asset_test_fixture.h"
#include "engine/assets/scene_build_list.h"

using namespace engine;
using Tamsel::TemplatesManager;

TEST_F(AssetTest, TemplatesManagerReadsItsTableAndLooksEntriesUp) {
    write("templates/fx/spark_small.json", R"({"name": "spark_small"})");
    write("templates/fx/spark_big.json", R"({"name": "spark_big"})");
    write("templates/fx/smoke.json", R"({"name": "smoke"})");
    write("scenes/fx.json", R"({"objects": [{"name": "Templates", "components": [
        {"type": "TemplatesManager", "fields": {"TemplateItems": {
            "sparks": {"name": "spark", "folder": "templates/fx",
                       "item": ["templates/fx/spark_small.json", "templates/fx/spark_big.json"]},
            "empty": {"name": "nothing"}}}}]}]})");
    installSceneLoader(rt);
    rt.setBuildList({{"fx", "scenes/fx.json", {}}});
    rt.loadSceneNow(0);

    TemplatesManager* m = TemplatesManager::Instance();
    ASSERT_EQ(m->object().name(), "Templates");
    // Lookup goes by the table key "sparks", not by the entry's own name field, which is "spark".
    ASSERT_NE(m->GetByName("sparks"), nullptr);
    EXPECT_EQ(m->GetByName("sparks")->size(), 2u);
    EXPECT_EQ(m->GetByNameFirst("sparks")->name(), "spark_small");
    EXPECT_EQ(m->GetByName("missing"), nullptr);
    EXPECT_EQ(m->GetByNameFirst("missing"), nullptr);
    // An entry without templates gives null just as a missing key does, but it also leaves a log
    // line.
    EXPECT_EQ(m->GetByNameFirst("empty"), nullptr);
    EXPECT_TRUE(cap->contains("the entry \"empty\" holds no template"));

    Tamsel::TemplateItem search{"spark", {}, "templates/fx"};
    search.Push(assets());
    ASSERT_EQ(search.item.size(), 2u);
    // The folder search yields big before small, while the table above lists small first;
    // smoke.json does not match.
    EXPECT_EQ(search.item[0]->name(), "spark_big");
    EXPECT_EQ(search.item[1]->name(), "spark_small");

    Tamsel::TemplateItem outside{"spark", {}, "../elsewhere"};
    outside.Push(assets());
    EXPECT_TRUE(outside.item.empty());
    EXPECT_TRUE(cap->contains("outside the asset folder"));
}
