/*
 * Feeds a table of broken template files to the loader and checks that each gives a single logged
 * error with the file, the JSON path and the reason, while whatever is still usable loads. A probe
 * component and its enum are registered during static initialisation, so the JSON can name them.
 * Each row pairs a file's text with the expected error and a check of the resulting root object.
 * The loop puts every row through the same file name, which is why it resets the assets, the file
 * and the log capture before each load.
 */
#include <gtest/gtest.h>

#include <functional>

#include "asset_test_fixture.h"
#include "engine/assets/registrar.h"

using namespace engine;

namespace {

enum class BadMood { Calm, Angry };

class BadProbe : public Component {
  public:
    // restLoaded() compares size with this default, so a refused value that still wrote part of
    // itself here would show.
    Vec3 size{1, 1, 1};
    int count = 0;
    Quat turn = identityQuat();
    BadMood mood = BadMood::Calm;
    std::vector<int> numbers;
    Handle<SceneObject> target;
    Handle<BadProbe> probe;
    std::shared_ptr<const ObjectTemplate> prefab;
};

const EnumRegistrar<BadMood> kBadMood("BadMood",
                                      {{"Calm", BadMood::Calm}, {"Angry", BadMood::Angry}});
const auto kBadProbe = Registrar<BadProbe>("BadProbe")
                           .field("size", &BadProbe::size)
                           .field("count", &BadProbe::count)
                           .field("turn", &BadProbe::turn)
                           .field("mood", &BadProbe::mood)
                           .field("numbers", &BadProbe::numbers)
                           .field("target", &BadProbe::target)
                           .field("probe", &BadProbe::probe)
                           .field("prefab", &BadProbe::prefab);

// A root with one probe whose other fields are fine, and a child "Plain".
std::string probeWith(const std::string& badField) {
    // badField is pasted in as raw JSON, a whole name and value pair. The child can be referred to
    // as "#plain" or "/Plain", which the rows about references build on.
    return R"({"name": "Root", "components": [{"type": "BadProbe", "fields": {"count": 3, )" +
           badField + R"(}}], "children": [{"name": "Plain", "id": "plain"}]})";
}

BadProbe* probeOf(SceneObject* root) {
    // A null root gives a null probe, so callers need just one check for both.
    return root ? root->getComponent<BadProbe>() : nullptr;
}

// The good part of probeWith() loaded; the named field kept its default.
void restLoaded(SceneObject* root) {
    BadProbe* p = probeOf(root);
    // Stops before the lines below use a null pointer: a probe that was found also proves that
    // root is not null.
    ASSERT_TRUE(p);
    EXPECT_EQ(p->count, 3);
    EXPECT_EQ(p->size, Vec3(1, 1, 1));
    EXPECT_TRUE(root->transform().findChild("Plain"));
}

// Wraps an empty object in depth objects, each the only child of the one around it. nested(2)
// gives {"name": "n", "children": [{"name": "n", "children": [{}]}]}, which is three objects with
// two levels below the root.
std::string nested(int depth) {
    std::string s;
    for (int i = 0; i < depth; ++i) s += R"({"name": "n", "children": [)";
    s += "{}";
    for (int i = 0; i < depth; ++i) s += "]}";
    return s;
}

struct BadCase {
    const char* what;
    std::string file;  // written as t.json; empty: no file at all
    std::string path;  // JSON path the error names
    // Matched as a substring, so a row can give just the telling part of a longer message.
    std::string reason;
    std::function<void(SceneObject*)> rest;  // root is null when nothing could be used
};

}  // namespace

TEST_F(AssetTest, EachKindOfBadInputGivesOneErrorAndTheRestLoads) {
    // A sound template for the self-containing row, which shows that a good sibling survives. It
    // is written once, since the loop replaces t.json alone.
    write("templates/crate.json", R"({"name": "Crate"})");
    const std::vector<BadCase> cases = {
        {"unknown component type",
         R"({"components": [{"type": "NoSuchThing"}, {"type": "BadProbe", "fields": {"count": 3}}],
             "children": [{"name": "Plain"}]})",
         "/components/0/type", "unknown component type \"NoSuchThing\"", restLoaded},
        {"control characters in a name stay on one line",
         R"({"components": [{"type": "Evil\nFAKE LINE"}, {"type": "BadProbe", "fields": {"count": 3}}],
             "children": [{"name": "Plain"}]})",
         "/components/0/type", "unknown component type \"Evil?FAKE LINE\"", restLoaded},
        {"wrong field type", probeWith(R"("size": "big")"), "/components/0/fields/size",
         "expected 3 numbers, got a string", restLoaded},
        {"unknown field", probeWith(R"("sise": [1, 2, 3])"), "/components/0/fields/sise",
         "\"BadProbe\" has no field \"sise\"", restLoaded},
        {"bad enum name", probeWith(R"("mood": "Furious")"), "/components/0/fields/mood",
         "\"Furious\" is not a value of BadMood (Calm, Angry)", restLoaded},
        {"quaternion without direction", probeWith(R"("turn": [0, 0, 0, 0])"),
         "/components/0/fields/turn", "the quaternion has no direction", restLoaded},
        {"bad list element keeps its place", probeWith(R"("numbers": [1, "two", 3])"),
         "/components/0/fields/numbers/1", "expected a whole number, got a string",
         [](SceneObject* root) {
             restLoaded(root);
             // The refused "two" leaves a 0 at index 1, so 3 stays at index 2 instead of moving
             // down; code that addresses elements by index still finds the right one.
             EXPECT_EQ(probeOf(root)->numbers, (std::vector<int>{1, 0, 3}));
         }},
        {"dangling id", probeWith(R"("target": "#nobody")"), "/components/0/fields/target",
         "nothing in this file has the id \"nobody\"",
         [](SceneObject* root) {
             restLoaded(root);
             EXPECT_FALSE(probeOf(root)->target);
         }},
        {"dangling path", probeWith(R"("target": "/Plain/Missing")"), "/components/0/fields/target",
         "no object at /Plain/Missing", restLoaded},
        {"reference that is neither id nor path", probeWith(R"("target": "Plain")"),
         "/components/0/fields/target", "a reference is \"#id\" or \"/path/to/object\"",
         restLoaded},
        {"reference to an object without the component", probeWith(R"("probe": "#plain")"),
         "/components/0/fields/probe", "object \"Plain\" has no component of the field's type",
         [](SceneObject* root) {
             restLoaded(root);
             // The id itself resolves, but "Plain" has no BadProbe, so the handle stays empty
             // rather than pointing at the wrong thing.
             EXPECT_FALSE(probeOf(root)->probe);
         }},
        {"missing template", probeWith(R"("prefab": "templates/none.json")"),
         "/components/0/fields/prefab", "cannot load \"templates/none.json\": no such file",
         restLoaded},
        {"asset path out of the asset folder", probeWith(R"("prefab": "../../etc/passwd")"),
         "/components/0/fields/prefab",
         "cannot load \"../../etc/passwd\": the path leaves the asset folder", restLoaded},
        {"layer out of range", R"({"layer": 40, "children": [{"name": "Plain"}]})", "/layer",
         "number 40 is out of range [0, 31]",
         [](SceneObject* root) {
             ASSERT_TRUE(root);
             // The bad layer is dropped, not clamped: 40 leaves 0, where clamping to the range
             // would give 31.
             EXPECT_EQ(root->layer(), 0);
             EXPECT_TRUE(root->transform().findChild("Plain"));
         }},
        {"unknown object key", R"({"colour": "red", "children": [{"name": "Plain"}]})", "/colour",
         "unknown key \"colour\"",
         [](SceneObject* root) { EXPECT_TRUE(root && root->transform().findChild("Plain")); }},
        {"duplicate id", R"({"id": "x", "children": [{"name": "Plain", "id": "x"}]})",
         "/children/0/id", "id \"x\" is used twice",
         [](SceneObject* root) { EXPECT_TRUE(root && root->transform().findChild("Plain")); }},
        {"template that contains itself",
         R"({"children": [{"template": "t.json"}, {"template": "templates/crate.json"}]})",
         "/children/0/template", "template \"t.json\" contains itself",
         [](SceneObject* root) {
             ASSERT_TRUE(root);
             // Just the self-reference is dropped, without leaving an empty object in its place,
             // so the crate is the sole child.
             EXPECT_EQ(root->transform().childCount(), 1);
             EXPECT_TRUE(root->transform().findChild("Crate"));
         }},
        {"hierarchy nested too deeply", nested(200), "", "objects nested deeper than 128 levels",
         [](SceneObject* root) {
             ASSERT_TRUE(root);
             int depth = 0;
             // Counts the steps down from the root until an object has no children. nested(200)
             // offers 200 steps, and the loader keeps 128 of them, so the root is level 0 and the
             // deepest object kept is level 128.
             for (Transform* t = &root->transform(); t->childCount() > 0; t = t->child(0)) ++depth;
             EXPECT_EQ(depth, 128);
         }},
        {"malformed JSON", R"({"name": "x", "children": [)", "/", "malformed JSON: parse error",
         [](SceneObject* root) { EXPECT_FALSE(root); }},
        {"number too large for JSON", R"({"layer": 8888e888})", "/",
         "malformed JSON: number overflow", [](SceneObject* root) { EXPECT_FALSE(root); }},
        {"not a template", R"([1, 2])", "/", "a template file holds one object",
         [](SceneObject* root) { EXPECT_FALSE(root); }},
        {"missing file", "", "/", "no such file", [](SceneObject* root) { EXPECT_FALSE(root); }},
    };

    for (const BadCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Every row loads the same path, so what the previous row loaded under it has to be
        // forgotten first.
        assets().clear();
        // The "missing file" row writes nothing, so the previous row's file must not be left for
        // it to find.
        std::filesystem::remove(dir_ / "t.json");
        if (!c.file.empty()) write("t.json", c.file);
        // Done before the load, so the count below covers the load and both instantiations but
        // nothing from setting up the row.
        cap->clear();

        auto t = load("t.json");
        SceneObject* first = t ? t->instantiate(rt) : nullptr;
        SceneObject* second = t ? t->instantiate(rt) : nullptr;  // problems are told once
        c.rest(first);
        // The second copy reports nothing new, yet must lack the same part and keep the same rest
        // as the first. When nothing could be loaded, the check has already run with null and
        // there is no second copy to look at.
        if (first) c.rest(second);

        // Ends the test when there is no error, since front() below needs a line to return. A
        // repeat from the second instantiation would make the count 2.
        ASSERT_EQ(errorLines(), 1) << errorText();
        const std::string& line = cap->lines().front().text;
        // A row without a path, the deeply nested one, asks just for the file name and some path
        // from the root instead of spelling out the whole chain of children.
        if (c.path.empty()) {
            EXPECT_EQ(line.rfind("t.json: /", 0), 0u) << line;
        } else {
            // Searching backwards from position 0 can match only at the start, so this is a prefix
            // test. For the "wrong field type" row the prefix is "t.json:
            // /components/0/fields/size: ", and the closing colon rules out a longer path.
            EXPECT_EQ(line.rfind("t.json: " + c.path + ": ", 0), 0u) << line;
        }
        EXPECT_NE(line.find(c.reason), std::string::npos) << line;
    }
}
