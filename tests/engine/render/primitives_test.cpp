/*
 * Checks mesh geometry on the CPU, with no scene or renderer involved. Built-in shapes are
 * compared with a table of bounds, and the closed ones, like the capsules built between two
 * points, go through one shared helper that tests their winding and normals. The last test covers
 * the mesh type itself: transformed bounds, index validation and the identity kept or renewed by
 * moves and copies.
 */
#include "engine/render/primitives.h"

#include <gtest/gtest.h>

#include "engine/render/capsule_tessellation.h"

using namespace engine;

namespace {

// Every triangle of a closed convex shape winds counter-clockwise seen from outside, and its
// vertex normals agree with it.
void expectOutwardFaces(const Mesh& m, Vec3 center, const std::string& what) {
    // Validated first because the loop below indexes the vertices without checks. A failure here
    // leaves this helper only, and the calling test goes on.
    ASSERT_EQ(m.validate(), "") << what;
    int bad = 0;
    for (size_t i = 0; i < m.indices.size(); i += 3) {
        const Vertex &a = m.vertices[m.indices[i]], &b = m.vertices[m.indices[i + 1]],
                     &c = m.vertices[m.indices[i + 2]];
        Vec3 n = glm::cross(b.position - a.position, c.position - a.position);
        // A triangle without area has no direction, so its dot products would be about zero and
        // count as bad.
        if (glm::length(n) < 1e-9f) continue;
        Vec3 centroid = (a.position + b.position + c.position) / 3.0f;
        // Only the signs matter, so the sum of the three normals serves as well as their average.
        if (glm::dot(n, centroid - center) <= 0 || glm::dot(n, a.normal + b.normal + c.normal) <= 0)
            ++bad;
    }
    EXPECT_EQ(bad, 0) << what << ": triangles facing inwards";
}

}  // namespace

TEST(Primitives, ShapesHaveTheirSizesAndFaceOutwards) {
    struct Case {
        PrimitiveType type;
        Vec3 min, max;
        bool closed;
    };
    const Case cases[] = {
        {PrimitiveType::Box, Vec3(-0.5f), Vec3(0.5f), true},
        {PrimitiveType::Sphere, Vec3(-0.5f), Vec3(0.5f), true},
        {PrimitiveType::Capsule, {-0.5f, -1, -0.5f}, {0.5f, 1, 0.5f}, true},
        {PrimitiveType::Cylinder, {-0.5f, -1, -0.5f}, {0.5f, 1, 0.5f}, true},
        {PrimitiveType::Cone, Vec3(-0.5f), Vec3(0.5f), true},
        {PrimitiveType::Plane, {-5, 0, -5}, {5, 0, 5}, false},
        {PrimitiveType::Quad, {-0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}, false},
    };
    for (const Case& c : cases) {
        auto mesh = primitiveMesh(c.type);
        ASSERT_TRUE(mesh);
        std::string name = primitiveName(c.type);
        EXPECT_EQ(mesh->name, name);
        EXPECT_EQ(primitiveFromName(name), c.type);
        EXPECT_EQ(primitiveMesh(c.type), mesh) << "shared";
        for (int k = 0; k < 3; ++k) {
            EXPECT_NEAR(mesh->bounds().min[k], c.min[k], 1e-3f) << name;
            EXPECT_NEAR(mesh->bounds().max[k], c.max[k], 1e-3f) << name;
        }
        if (c.closed) expectOutwardFaces(*mesh, Vec3(0), name);
    }
    // The open shapes face their normal: up for the plane, -z for the quad.
    auto faces = [](PrimitiveType t) {
        const Mesh& m = *primitiveMesh(t);
        return glm::normalize(
            glm::cross(m.vertices[m.indices[1]].position - m.vertices[m.indices[0]].position,
                       m.vertices[m.indices[2]].position - m.vertices[m.indices[0]].position));
    };
    EXPECT_NEAR(faces(PrimitiveType::Plane).y, 1, 1e-5f);
    EXPECT_NEAR(faces(PrimitiveType::Quad).z, -1, 1e-5f);
    EXPECT_EQ(primitiveMesh(PrimitiveType::None), nullptr);
    // An unknown name gives None, which in turn has no mesh.
    EXPECT_EQ(primitiveFromName("Cube"), PrimitiveType::None);
}

TEST(Primitives, CapsulesBetweenAnyTwoPointsStayOutward) {
    struct Case {
        Vec3 a, b;
    };
    const CapsuleTessellation capsule(12, 4);
    // Upward, downward, slanted and sideways segments, then two equal ends, which leave just a
    // sphere.
    for (Case c : {Case{{0, 0, 0}, {0, 1, 0}}, Case{{0, 1, 0}, {0, 0, 0}},
                   Case{{1, 2, 3}, {1.3f, 1.5f, 3.4f}}, Case{{0, 0, 0}, {1, 0, 0}},
                   Case{{2, 2, 2}, {2, 2, 2}}}) {
        Mesh m;
        capsule.append(m, c.a, c.b, 0.1f);
        m.markChanged();
        expectOutwardFaces(m, (c.a + c.b) * 0.5f, "capsule");
        // The surface is the radius away from the segment, and the normals point straight out.
        Vec3 ab = c.b - c.a;
        // The squared length, kept above zero so that equal ends give t = 0 below instead of 0 /
        // 0.
        float along = std::max(glm::dot(ab, ab), 1e-12f);
        for (const Vertex& v : m.vertices) {
            // Finds the nearest point of the segment. On a capsule from y = 0 to y = 1, a vertex
            // at y = 1.1 gives t = 1.1, clamped to 1, so it is measured from the end point.
            float t = glm::clamp(glm::dot(v.position - c.a, ab) / along, 0.0f, 1.0f);
            Vec3 out = v.position - (c.a + ab * t);
            ASSERT_NEAR(glm::length(out), 0.1f, 1e-5f);
            ASSERT_GT(glm::dot(glm::normalize(out), v.normal), 0.9999f);
        }
        Vec3 lo = glm::min(c.a, c.b) - Vec3(0.1f), hi = glm::max(c.a, c.b) + Vec3(0.1f);
        for (int k = 0; k < 3; ++k) {
            EXPECT_GE(m.bounds().min[k], lo[k] - 1e-4f);
            EXPECT_LE(m.bounds().max[k], hi[k] + 1e-4f);
        }
    }
}

TEST(Primitives, BoundsFollowTransformsAndMeshesReportBadIndices) {
    MeshBounds unit{Vec3(-0.5f), Vec3(0.5f)};
    // The half sizes are 1 and 0.5 after scaling. Turned by 45 degrees about the vertical they
    // reach (1 + 0.5) * 0.7071 = 1.06 along x, while the height stays 0.5.
    MeshBounds turned = unit.transformed(trsMatrix({10, 0, 0}, angleAxis(45, kUp), {2, 1, 1}));
    EXPECT_NEAR(turned.center().x, 10, 1e-5f);
    EXPECT_NEAR(turned.extents().x, (1 + 0.5f) * std::sqrt(0.5f), 1e-4f);
    EXPECT_NEAR(turned.extents().y, 0.5f, 1e-5f);

    Mesh m = makeBox(Vec3(1));
    EXPECT_EQ(m.validate(), "");
    m.indices.back() = 99;
    EXPECT_NE(m.validate().find("refers to vertex 99"), std::string::npos);
    // This also removes the bad index, so the count is the only thing left to report.
    m.indices.pop_back();
    EXPECT_NE(m.validate().find("not a multiple of 3"), std::string::npos);
    // A copy is a new mesh to the backends; a move keeps the identity.
    Mesh copy = makeBox(Vec3(1));
    uint64_t id = copy.id();
    Mesh moved = std::move(copy);
    EXPECT_EQ(moved.id(), id);
    EXPECT_NE(Mesh(moved).id(), id);
}
