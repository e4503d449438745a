/*
 * Writes small JSON and OBJ files through the asset fixture, instantiates the level they describe
 * into the runtime, and inspects the components that result. One test uses valid files and checks
 * values, shared pointers and the renderer count. The other uses files with faults and checks both
 * the error text and what the level falls back to. In both, the asset files must be written before
 * the level that names them is loaded.
 */
#include "engine/render/light.h"
#include "engine/render/limb_renderer.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_system.h"
#include "tests/engine/assets/asset_test_fixture.h"

using namespace engine;

// Level files describe what is drawn: shapes, meshes, materials, lights and limbs.
TEST_F(AssetTest, TemplatesDescribeRenderersWithSharedMaterialsAndMeshes) {
    // Hex 80 is 128, so the red channel is expected to be 128 / 255, about 0.502, below.
    write("materials/floor.json", R"({"shader": "Lit", "color": "#808080"})");
    // The name given inside the file differs from the file name, which lets the check below tell
    // which of the two the material carries.
    write("materials/live.json", R"({"name": "Player-Live", "color": [0.2, 0.6, 1]})");
    write("meshes/tri.obj", "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\n");
    write("level.json", R"({"name": "Level", "children": [
        {"name": "Floor", "components": [
            {"type": "MeshFilter", "fields": {"primitive": "Box"}},
            {"type": "MeshRenderer", "fields": {"materials": ["materials/floor.json"], "castShadows": false}}]},
        {"name": "Ramp", "components": [
            {"type": "MeshFilter", "fields": {"mesh": "meshes/tri.obj"}},
            {"type": "MeshRenderer", "fields": {"materials": ["materials/floor.json"]}}]},
        {"name": "Sun", "components": [{"type": "Light", "fields": {"intensity": 0.8, "shadows": false}}]},
        {"name": "Body", "components": [
            {"type": "LimbRenderer", "fields": {"materials": ["materials/live.json"], "limbRadius": 0.07,
                                                 "widths": [{"bone": "Arm", "radius": 0.04}]}}],
         "children": [{"name": "mixamorig:Hips", "children": [{"name": "mixamorig:Spine", "transform": {"position": [0, 0.3, 0]}}]}]}
    ]})");
    SceneObject* level = load("level.json")->instantiate(rt);
    ASSERT_TRUE(level);
    EXPECT_EQ(errorLines(), 0) << errorText();

    auto* floor = rt.find("Floor")->getComponent<MeshRenderer>();
    auto* ramp = rt.find("Ramp")->getComponent<MeshRenderer>();
    ASSERT_TRUE(floor && ramp);
    // Compares addresses, not contents: the filter must hold the very mesh that primitiveMesh
    // hands out.
    EXPECT_EQ(rt.find("Floor")->getComponent<MeshFilter>()->sharedMesh(),
              primitiveMesh(PrimitiveType::Box).get());
    EXPECT_FALSE(floor->castShadows);
    ASSERT_EQ(floor->materials.size(), 1u);
    EXPECT_EQ(floor->sharedMaterial(), ramp->sharedMaterial()) << "one material per file";
    EXPECT_NEAR(floor->sharedMaterial()->color.x, 128 / 255.0f, 1e-6f);
    EXPECT_EQ(rt.find("Ramp")->getComponent<MeshFilter>()->sharedMesh()->triangleCount(0), 1u);
    EXPECT_FLOAT_EQ(rt.find("Sun")->getComponent<Light>()->intensity, 0.8f);
    auto* limbs = rt.find("Body")->getComponent<LimbRenderer>();
    EXPECT_EQ(limbs->sharedMaterial()->name, "Player-Live");
    ASSERT_EQ(limbs->widths.size(), 1u);
    EXPECT_EQ(limbs->widths[0].bone, "Arm");
    // The level names no root bone for the limbs, so the renderer has to find it among the
    // children of Body.
    EXPECT_EQ(limbs->resolveRoot()->name(), "mixamorig:Hips");
    // Floor and Ramp each have a mesh renderer and Body has a limb renderer; the light and the
    // mesh filters do not count.
    EXPECT_EQ(rt.system<RenderSystem>().rendererCount(), 3);
}

TEST_F(AssetTest, BrokenRenderReferencesAreReportedAndTheRestIsDrawn) {
    write("materials/bad.json", R"({"shader": "Glossy"})");
    // The file has one position, so index 1 of the face is valid and index 2, on the second line,
    // is the first to fail. That gives the ":2: vertex "2"" in the expected message.
    write("meshes/bad.obj", "v 0 0 0\nf 1 2 3\n");
    write("level.json", R"({"name": "Level", "children": [
        {"name": "A", "components": [
            {"type": "MeshFilter", "fields": {"mesh": "meshes/bad.obj", "primitive": "Sphere"}},
            {"type": "MeshRenderer", "fields": {"materials": ["materials/missing.json", "materials/bad.json"]}}]},
        {"name": "B", "components": [{"type": "MeshFilter", "fields": {"mesh": "../../etc/passwd.obj"}}]}
    ]})");
    // Errors in the assets must not make instantiation fail as a whole.
    ASSERT_TRUE(load("level.json")->instantiate(rt));
    std::string errors = errorText();
    EXPECT_NE(errors.find("meshes/bad.obj:2: vertex \"2\" is not one of the 1 positions"),
              std::string::npos)
        << errors;
    EXPECT_NE(errors.find("materials/missing.json"), std::string::npos) << errors;
    EXPECT_NE(
        errors.find("materials/bad.json: /shader: expected \"Lit\", \"Unlit\" or \"Transparent\""),
        std::string::npos)
        << errors;
    EXPECT_NE(errors.find("leaves the asset folder"), std::string::npos) << errors;
    // The bad mesh keeps its default (none), so the primitive is drawn; the bad material file
    // still gives a material with its defaults, and the missing one an empty slot.
    auto* a = rt.find("A")->getComponent<MeshRenderer>();
    EXPECT_EQ(rt.find("A")->getComponent<MeshFilter>()->sharedMesh(),
              primitiveMesh(PrimitiveType::Sphere).get());
    // The missing material keeps its slot, so bad.json stays at index 1 and later materials do not
    // shift.
    ASSERT_EQ(a->materials.size(), 2u);
    EXPECT_FALSE(a->materials[0]);
    ASSERT_TRUE(a->materials[1]);
    // "Glossy" was refused, so the shader is still the default.
    EXPECT_EQ(a->materials[1]->shader, ShaderKind::Lit);
}
