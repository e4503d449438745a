#pragma once

namespace engine::gl_shaders {

// Put before every shader below: GLSL 3.30 core on the desktop, GLSL ES 3.00 in the browser.
// The sources keep to what both dialects accept.
extern const char* const kVersionHeader;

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
