/*
 * Checks how mesh, material and image files become engine objects, and which error texts come out
 * when they are broken. Most mesh and material input is parsed straight from string literals, with
 * a file name passed along for the messages, so only whole-file loads, textures and PNGs touch the
 * disk. Those share one directory under the build tree that nothing here empties, so each test
 * writes the files it reads before reading them.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/render/image.h"
#include "engine/render/material_file.h"
#include "engine/render/mesh_loader.h"
#include "engine/render/texture_library.h"

using namespace engine;

namespace {

// Can be called as often as needed: create_directories makes the missing parents and leaves an
// existing directory alone. TEST_BINARY_DIR has to be a string literal, because it is joined to
// the next one by placing them side by side.
std::string tempDir() {
    std::string d = TEST_BINARY_DIR "/test-data/render-files";
    std::filesystem::create_directories(d);
    return d;
}

void writeFile(const std::string& path, const std::string& text) {
    // The temporary stream is closed at the end of the statement, so the text is on disk before a
    // caller opens the file. Earlier contents are replaced.
    std::ofstream(path) << text;
}

}  // namespace

TEST(MeshFiles, ObjQuadsBecomeOutwardTrianglesInThisWorld) {
    // A unit square in OBJ's right-handed frame, seen from +z (its front), and a second part.
    const char* obj = R"(# square
v 0 0 0
v 1 0 0
v 1 1 0
v 0 1 0
vt 0 0
vt 1 0
vt 1 1
vt 0 1
vn 0 0 1
usemtl front
f 1/1/1 2/2/1 3/3/1 4/4/1
usemtl back
f -1//1 -2//1 -3//1
)";
    std::string error;
    // The last face counts back from the newest vertex: -1, -2 and -3 are vertices 4, 3 and 2, and
    // its empty middle field leaves out the uv.
    auto mesh = parseObjMesh(obj, "square.obj", &error);
    ASSERT_TRUE(mesh) << error;
    EXPECT_EQ(mesh->name, "square");
    EXPECT_EQ(mesh->subMeshCount(), 2);
    // Each usemtl opens its own submesh: the four-cornered face splits into two triangles, the
    // three-cornered one stays whole.
    EXPECT_EQ(mesh->triangleCount(0), 2u);
    EXPECT_EQ(mesh->triangleCount(1), 1u);
    // x is mirrored; the face keeps winding counter-clockwise about its normal.
    EXPECT_NEAR(mesh->bounds().min.x, -1, 1e-6f);
    const Vertex &a = mesh->vertices[mesh->indices[0]], &b = mesh->vertices[mesh->indices[1]],
                 &c = mesh->vertices[mesh->indices[2]];
    // Mirroring x alone would give corners (0,0), (-1,0), (-1,1), whose cross product points to -z
    // against the stored +z normal. The check passes only if the corner order is swapped as well.
    Vec3 n = glm::cross(b.position - a.position, c.position - a.position);
    EXPECT_GT(glm::dot(n, a.normal), 0);
    EXPECT_NEAR(a.normal.z, 1, 1e-6f);
    // v runs down from the top row: OBJ's v = 0 (bottom) becomes 1.
    EXPECT_NEAR(mesh->vertices[0].uv.y, 1, 1e-6f);
}

TEST(MeshFiles, JsonMeshesReadBothListFormsAndComputeNormals) {
    const char* json = R"({"name": "tri", "positions": [0, 0, 0, 0, 1, 0, 1, 0, 0],
                           "subMeshes": [[0, 1, 2], [0, 2, 1]]})";
    std::string error;
    auto mesh = parseJsonMesh(json, "tri.json", &error);
    ASSERT_TRUE(mesh) << error;
    EXPECT_EQ(mesh->name, "tri");
    EXPECT_EQ(mesh->subMeshCount(), 2);
    EXPECT_EQ(mesh->validate(), "");
    // The second form nests each vertex in its own list and gives a single "indices" list in place
    // of "subMeshes".
    auto nested = parseJsonMesh(
        R"({"positions": [[0,0,0],[0,1,0],[1,0,0]], "uvs": [[0,0],[0,1],[1,0]], "indices": [0,1,2]})",
        "nested.json", &error);
    ASSERT_TRUE(nested) << error;
    EXPECT_NEAR(nested->vertices[0].normal.z, -1, 1e-6f);  // (b-a)x(c-a) = -z
    EXPECT_EQ(nested->vertices[1].uv, Vec2(0, 1));
}

TEST(MeshFiles, BadFilesNameTheFileAndThePlace) {
    // The ending of the name picks the parser, and the expected text is compared whole, so
    // rewording a message means changing it here too.
    struct Case {
        const char* name;
        const char* text;
        const char* expected;
    };
    // OBJ messages give a line counted from 1, JSON messages the path of the element counted from
    // 0: "/indices/2" is the third index.
    const Case cases[] = {
        {"a.obj", "v 0 0 0\nv 1 0 0\nf 1 2 3\n",
         "a.obj:3: vertex \"3\" is not one of the 2 positions"},
        {"b.obj", "v 0 0\n", "b.obj:1: expected three numbers after \"v\""},
        {"c.obj", "v 0 0 0\nf 1 1\n", "c.obj:2: a face needs at least three vertices"},
        {"d.obj", "# nothing\n", "d.obj: no faces"},
        {"e.json", "{\"positions\": [[0,0,0]], \"indices\": [0, 0, 5]}",
         "e.json: /indices/2: index 5 is not one of the 1 vertices"},
        {"f.json", "{\"positions\": [[0,0]], \"indices\": []}",
         "f.json: /positions/0: expected a list of [x, y, z]"},
        {"g.json", "{\"positions\": [[0,0,0]], \"indices\": [0, 0]}",
         "g.json: /indices: 2 indices do not make whole triangles"},
        {"h.json", "{nope",
         "h.json: /: malformed JSON: parse error at line 1, column 3: syntax error while parsing "
         "object key - invalid literal; last read: '{no'; expected string literal"},
        {"i.json", "{\"positions\": [[0,0,0]], \"normals\": [], \"indices\": [0,0,0]}",
         "i.json: /normals: expected one [x, y, z] per position"},
    };
    for (const Case& c : cases) {
        // Fresh for each case, so a message left by the previous one cannot pass for this one's.
        std::string error;
        std::string text = c.text;
        auto mesh = std::string(c.name).ends_with(".obj") ? parseObjMesh(text, c.name, &error)
                                                          : parseJsonMesh(text, c.name, &error);
        EXPECT_FALSE(mesh) << c.name;
        EXPECT_EQ(error, c.expected);
    }
    std::string error;
    EXPECT_FALSE(loadMesh(tempDir() + "/missing.obj", &error));
    EXPECT_NE(error.find("missing.obj: cannot open"), std::string::npos);
    // The file exists, so the failure has to come from its ending and not from opening it.
    writeFile(tempDir() + "/x.fbx", "");
    EXPECT_FALSE(loadMesh(tempDir() + "/x.fbx", &error));
    EXPECT_NE(error.find("unknown mesh format \".fbx\""), std::string::npos);
}

TEST(MaterialFiles, FieldsAreReadAndBadOnesReportedWhileTheRestIsKept) {
    std::string dir = tempDir();
    // The picture must be there before the material is parsed, as the parser loads the texture
    // through the library's root directory.
    writePng(Image(2, 2, {1, 0, 0, 1}), dir + "/skin.png");
    TextureLibrary textures;
    textures.setRoot(dir);
    std::string error;
    auto m = parseMaterial(
        R"({"name": "Player-Death", "shader": "Unlit", "color": "#336699", "texture": "skin.png",
                               "textureScale": [2, 3], "properties": {"_Plane": [0, 1, 0, -2], "_Glow": 0.5},
                               "doubleSided": "yes", "shine": 1})",
        "death.json", &textures, &error);
    ASSERT_TRUE(m);
    EXPECT_EQ(m->name, "Player-Death");
    EXPECT_EQ(m->shader, ShaderKind::Unlit);
    // The middle pair of #336699 is green: 0x66 is 102, and 102 / 255 = 0.4.
    EXPECT_NEAR(m->color.y, 0x66 / 255.0f, 1e-6f);
    ASSERT_TRUE(m->mainTexture);
    EXPECT_EQ(m->mainTexture->width(), 2);
    EXPECT_EQ(m->textureScale, Vec2(2, 3));
    EXPECT_EQ(m->getVector("_Plane"), Vec4(0, 1, 0, -2));
    EXPECT_FLOAT_EQ(m->getFloat("_Glow"), 0.5f);
    // The string "yes" is not taken for true; the field stays false.
    EXPECT_FALSE(m->doubleSided);
    // One error string collects the complaints about both bad fields, so each is searched for.
    EXPECT_NE(error.find("death.json: /doubleSided: expected true or false"), std::string::npos);
    EXPECT_NE(error.find("death.json: /shine: unknown material key"), std::string::npos);

    EXPECT_FALSE(parseMaterial("[1]", "list.json", &textures, &error));
    // The whole string is compared although it still held the previous material's complaints, so a
    // parse has to replace the old text, not add to it.
    EXPECT_EQ(error, "list.json: /: expected an object");
    // An unknown shader falls back to Lit and an unloadable texture is only reported: a material
    // still comes back.
    auto shaderless = parseMaterial(R"({"shader": "Toon", "texture": "../outside.png"})",
                                    "toon.json", &textures, &error);
    ASSERT_TRUE(shaderless);
    EXPECT_EQ(shaderless->shader, ShaderKind::Lit);
    EXPECT_NE(
        error.find(
            "toon.json: /shader: expected \"Lit\", \"Unlit\" or \"Transparent\", got \"Toon\""),
        std::string::npos);
    EXPECT_NE(error.find("toon.json: /texture: cannot load texture \"../outside.png\""),
              std::string::npos);
}

TEST(Images, PngRoundTripAndUnreadableFiles) {
    Image img(3, 2, {0, 0, 0, 1});
    // The two marked pixels sit in opposite corners with different colours, so a flip in either
    // direction would show.
    img.setPixel(0, 0, {1, 0, 0, 1});
    // Half alpha lies between two 8-bit levels (0.5 * 255 = 127.5), so the exact comparison below
    // needs the image to hold the same rounded value that the file gives back.
    img.setPixel(2, 1, {0, 0, 1, 0.5f});
    std::string path = tempDir() + "/round.png";
    std::string error;
    ASSERT_TRUE(writePng(img, path, &error)) << error;
    Image back = readImageFile(path, &error);
    ASSERT_EQ(back.width, 3);
    ASSERT_EQ(back.height, 2);
    EXPECT_EQ(back.pixels, img.pixels);
    EXPECT_EQ(back.pixel(0, 0), Color(1, 0, 0, 1));
    // Reading outside the picture gives transparent black.
    EXPECT_EQ(back.pixel(9, 9), Color(0, 0, 0, 0));

    writeFile(tempDir() + "/junk.png", "not a picture");
    // An unreadable file is reported by an empty image together with the error text.
    EXPECT_TRUE(readImageFile(tempDir() + "/junk.png", &error).empty());
    EXPECT_NE(error.find("junk.png: cannot read the image"), std::string::npos);
    EXPECT_FALSE(writePng(Image(), path, &error));
    EXPECT_NE(error.find("empty image"), std::string::npos);
}
