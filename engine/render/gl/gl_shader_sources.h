#pragma once

namespace engine::gl_shaders {

// Scene geometry: lit, unlit and transparent share one program (a mode uniform picks). The
// model matrix arrives as four vertex attributes: per instance for instanced draws, a constant
// attribute otherwise, so both paths use the same shader.
extern const char* const kSceneVertex;
extern const char* const kSceneFragment;
// Depth from the light, for shadows.
extern const char* const kShadowVertex;
extern const char* const kShadowFragment;
// Screen-space quads and text.
extern const char* const kOverlayVertex;
extern const char* const kOverlayFragment;
// Full-screen copies: one triangle covering the target, an effect uniform picks the pass.
extern const char* const kBlitVertex;
extern const char* const kBlitFragment;

}  // namespace engine::gl_shaders
