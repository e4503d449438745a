#pragma once
#include <memory>
#include <string_view>

#include "engine/render/mesh.h"

namespace engine {

// The built-in shapes, sized as level files expect: a unit box, a sphere of diameter 1, a
// capsule and a cylinder of height 2 and radius 0.5 along y, a 10 x 10 plane facing up and a
// unit quad facing -z (towards a camera looking down +z).
enum class PrimitiveType { None, Box, Sphere, Capsule, Cylinder, Plane, Quad, Cone };

const char* primitiveName(PrimitiveType type);
PrimitiveType primitiveFromName(std::string_view name);  // None when unknown

// One shared mesh per kind, made on first use (None gives null).
std::shared_ptr<const Mesh> primitiveMesh(PrimitiveType type);

// Generators, for shapes of other proportions.
Mesh makeBox(Vec3 size);
Mesh makeSphere(float radius, int segments = 24, int rings = 16);
// A capsule along y between two hemispheres: total height includes both caps.
Mesh makeCapsule(float radius, float height, int segments = 20, int capRings = 6);
Mesh makeCylinder(float radius, float height, int segments = 24);
// Centred on the origin: the base disc at -height/2, the tip at +height/2 on the y axis.
Mesh makeCone(float radius, float height, int segments = 24);
Mesh makePlane(float size, int divisions);

// Capsules between any two points, many at a time: CapsuleTessellation.

}  // namespace engine
