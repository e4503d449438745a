#pragma once

namespace engine {

// Classic gradient (Perlin) noise on the plane, in [-1, 1]. It is 0 on every integer
// lattice point and repeats every 256 units; a coordinate that is not finite gives 0.
float gradientNoise(float x, float y);

// The same noise mapped onto [0, 1] (0.5 on lattice points): the form scripts use for
// offsets and colours.
float perlinNoise(float x, float y);

}  // namespace engine
