/*
 * Reads shared asset records from JSON and checks how components receive them. GunSetting is
 * described field by field, while KeyCurve brings its own loader function; a Gun names both by
 * file path and ends up holding shared pointers to them. The first test follows one settings file
 * through two instances, a child object and a direct load, expecting a single object throughout.
 * The second feeds in broken files and checks what survives and where the error is reported.
 */
#include <gtest/gtest.h>

#include "asset_test_fixture.h"
#include "engine/assets/registrar.h"

using namespace engine;

namespace {

// A settings asset: a plain record a designer edits, shared by many components.
struct GunSetting {
    // The defaults differ from the rifle file's 0.2 and 4, so a field that was not read shows up
    // in the checks.
    float fireInterval = 1;
    int damage = 1;
    std::vector<float> spread;
    std::shared_ptr<const ObjectTemplate> bullet;
};

// An asset type with a file format of its own: a list of keys, written as pairs.
struct KeyCurve {
    std::vector<Vec2> keys;
};

// A null result means there is no asset, and the component's field then stays empty. The error is
// raised before any scope is opened, so it is reported at the root, "/".
std::shared_ptr<const KeyCurve> loadKeyCurve(const Json& doc, ReadContext& ctx) {
    auto curve = std::make_shared<KeyCurve>();
    if (!doc.is_array()) {
        ctx.error("expected a list of [time, value] keys");
        return nullptr;
    }
    for (size_t i = 0; i < doc.size(); ++i) {
        // Adds the index to the error path while this key is read, so trouble in the second key is
        // reported under /1.
        ReadContext::Scope scope(ctx, i);
        Vec2 key{0};
        // A key that cannot be read is left out and the loop goes on, so the curve may hold fewer
        // keys than the file lists.
        if (codec_detail::readVec2(doc[i], key, ctx)) curve->keys.push_back(key);
    }
    return curve;
}

class Gun : public Component {
  public:
    std::shared_ptr<const GunSetting> setting;
    std::shared_ptr<const KeyCurve> recoil;
};

const auto kGunSetting = Registrar<GunSetting>("GunSetting")
                             .field("fireInterval", &GunSetting::fireInterval)
                             .field("damage", &GunSetting::damage)
                             .field("spread", &GunSetting::spread)
                             .field("bullet", &GunSetting::bullet);
// With a loader the whole document goes to loadKeyCurve, which is why this file may be a list
// where GunSetting needs an object.
const auto kKeyCurve = Registrar<KeyCurve>("KeyCurve").loader(loadKeyCurve);
const auto kGun =
    Registrar<Gun>("Gun").field("setting", &Gun::setting).field("recoil", &Gun::recoil);

}  // namespace

TEST_F(AssetTest, SettingsAssetsAreReadOnceAndShared) {
    write("templates/bullet.json", R"({"name": "Bullet"})");
    write("settings/rifle.json", R"({
      // Designers may leave notes.
      "fireInterval": 0.2, "damage": 4, "spread": [0.5, 1], "bullet": "templates/bullet.json"
    })");
    write("curves/kick.json", R"([[0, 0], [0.1, 1], [0.3, 0]])");
    write("templates/soldier.json", R"({
      "components": [{"type": "Gun", "fields": {"setting": "settings/rifle.json", "recoil": "curves/kick.json"}}],
      "children": [{"name": "Sidearm", "components": [{"type": "Gun", "fields": {"setting": "settings/rifle.json"}}]}]
    })");
    auto soldier = load("templates/soldier.json");
    ASSERT_TRUE(soldier);
    SceneObject* a = soldier->instantiate(rt);
    // Edits after the first read do not reach later instances: the file is read once.
    write("settings/rifle.json", R"({"damage": 99})");
    SceneObject* b = soldier->instantiate(rt);

    auto* gunA = a->getComponent<Gun>();
    auto* sidearmA = a->transform().findChild("Sidearm")->object().getComponent<Gun>();
    auto* gunB = b->getComponent<Gun>();
    ASSERT_TRUE(gunA && gunA->setting);
    EXPECT_FLOAT_EQ(gunA->setting->fireInterval, 0.2f);
    EXPECT_EQ(gunA->setting->damage, 4);
    EXPECT_EQ(gunA->setting->spread, (std::vector<float>{0.5f, 1}));
    ASSERT_TRUE(gunA->setting->bullet);
    EXPECT_EQ(gunA->setting->bullet->name(), "Bullet");
    // Comparing shared pointers compares addresses, so these checks prove one shared object and
    // not merely equal contents.
    EXPECT_EQ(gunA->setting, sidearmA->setting);
    EXPECT_EQ(gunA->setting, gunB->setting);
    EXPECT_EQ(gunA->setting, assets().load<GunSetting>("settings/rifle.json"));
    EXPECT_EQ(gunA->setting->bullet, assets().loadTemplate("templates/bullet.json"));

    ASSERT_TRUE(gunA->recoil);
    EXPECT_EQ(gunA->recoil->keys.size(), 3u);
    EXPECT_EQ(gunA->recoil->keys[1], Vec2(0.1f, 1));
    EXPECT_EQ(gunA->recoil, gunB->recoil);
    EXPECT_EQ(errorLines(), 0) << errorText();
}

TEST_F(AssetTest, BadSettingsFilesAreReportedWhereTheyAreUsed) {
    write("settings/broken.json", R"({"damage": "lots", "fireInterval": 0.5})");
    write("settings/list.json", R"([1, 2])");
    write("curves/bad.json", R"({"not": "a list"})");
    write("t.json", R"({"components": [
      {"type": "Gun", "fields": {"setting": "settings/broken.json"}},
      {"type": "Gun", "fields": {"setting": "settings/list.json", "recoil": "curves/bad.json"}}
    ]})");
    // Errors in the settings files do not fail the template: it loads, and both guns are made.
    auto t = load("t.json");
    ASSERT_TRUE(t);
    auto guns = t->instantiate(rt)->getComponents<Gun>();
    ASSERT_EQ(guns.size(), 2u);

    // A bad field keeps its default; the rest of the asset is read.
    ASSERT_TRUE(guns[0]->setting);
    // "lots" is not a number, so damage keeps its 1, while fireInterval from the same file still
    // becomes 0.5.
    EXPECT_EQ(guns[0]->setting->damage, 1);
    EXPECT_FLOAT_EQ(guns[0]->setting->fireInterval, 0.5f);
    EXPECT_TRUE(cap->contains("settings/broken.json: /damage: expected a whole number"));
    // A file of the wrong shape gives no asset, told at the field that wanted it.
    EXPECT_FALSE(guns[1]->setting);
    EXPECT_TRUE(cap->contains(
        "t.json: /components/1/fields/setting: cannot load \"settings/list.json\": a settings "
        "file holds an object of GunSetting fields"));
    // The loader returned null for an object where it wants a list.
    EXPECT_FALSE(guns[1]->recoil);
    EXPECT_TRUE(cap->contains("curves/bad.json: /: expected a list of [time, value] keys"));
}
