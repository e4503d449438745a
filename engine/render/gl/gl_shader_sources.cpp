/*
 * Holds the GLSL text of four programs: scene, shadow depth, overlay and full-screen copy. Vertex
 * outputs and fragment inputs pair up by name, so both halves of a program have to change
 * together. The scene and shadow shaders read the position at location 0 and the model matrix at
 * locations 3 to 6, the slots GlResources sets up, so a location cannot be changed here alone.
 */
#include "engine/render/gl/gl_shader_sources.h"

namespace engine::gl_shaders {

#ifdef __EMSCRIPTEN__
// GLSL ES gives fragment shaders no default precision for float or sampler2DShadow, so the scene
// shader would not compile without these lines. The #version line has to be the first line of the
// shader, and the sources below start with a line break.
const char* const kVersionHeader =
    "#version 300 es\n"
    "precision highp float;\n"
    "precision highp int;\n"
    "precision highp sampler2DShadow;\n";
#else
const char* const kVersionHeader = "#version 330 core\n";
#endif

// Dividing the normal by the squared scales and then multiplying by the matrix leaves one division
// by the scale: with scale (2, 1, 1), normal (1, 1, 0) becomes (0.25, 1, 0) and then (0.5, 1, 0),
// before rotation. The 1e-12 floor prevents a division by zero for a flattened axis. The result is
// not unit length; the fragment shader normalizes it. Texture coordinates are scaled and shifted
// first, then flipped.
const char* const kSceneVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aModel0;
layout(location = 4) in vec4 aModel1;
layout(location = 5) in vec4 aModel2;
layout(location = 6) in vec4 aModel3;
uniform mat4 uViewProjection;
uniform mat4 uShadowMatrix;
uniform vec4 uUvTransform;
uniform int uFlipV;
out vec3 vNormal;
out vec2 vUv;
out vec4 vShadow;
out vec3 vWorld;
void main() {
    mat4 model = mat4(aModel0, aModel1, aModel2, aModel3);
    vec4 world = model * vec4(aPosition, 1.0);
    // Inverse-transpose of a rotation-and-scale matrix: the matrix itself over the squared
    // axis scales.
    mat3 m = mat3(model);
    vec3 s2 = max(vec3(dot(m[0], m[0]), dot(m[1], m[1]), dot(m[2], m[2])), vec3(1e-12));
    vNormal = m * (aNormal / s2);
    vec2 uv = aUv * uUvTransform.xy + uUvTransform.zw;
    vUv = uFlipV == 1 ? vec2(uv.x, 1.0 - uv.y) : uv;
    vShadow = uShadowMatrix * world;
    vWorld = world.xyz;
    gl_Position = uViewProjection * world;
}
)";

// uToLight must have unit length, because its dot product with the normal is used as a cosine. The
// shadow bias runs from 0.0015 facing the light to 0.0055 edge-on. Points outside the shadow map
// count as lit, and the rest average four samples: a factor of 0.75 at strength 0.6 gives lit = 1
// - 0.6 * 0.25 = 0.85. Surfaces turned away from the light skip the lookup, as their diffuse part
// is already zero.
const char* const kSceneFragment = R"(
in vec3 vNormal;
in vec2 vUv;
in vec4 vShadow;
in vec3 vWorld;
uniform vec4 uColor;
uniform vec4 uClipPlane;      // (normal, distance); a zero normal cuts nothing
uniform sampler2D uTexture;
uniform sampler2DShadow uShadowMap;
uniform int uMode;            // 0 lit, 1 unlit, 2 transparent (lit)
uniform int uReceiveShadows;
uniform vec3 uToLight;
uniform vec3 uLightColor;
uniform vec3 uAmbientSky;
uniform vec3 uAmbientGround;
uniform float uShadowStrength;
uniform vec2 uShadowTexel;
out vec4 fragColor;

float shadowFactor(vec3 n) {
    vec3 p = vShadow.xyz / vShadow.w * 0.5 + 0.5;
    if (p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0 || p.z >= 1.0) return 1.0;
    // Steeper surfaces need a larger bias against self-shadowing.
    float bias = 0.0015 + 0.004 * (1.0 - clamp(dot(n, uToLight), 0.0, 1.0));
    float sum = 0.0;
    for (int x = -1; x <= 1; x += 2)
        for (int y = -1; y <= 1; y += 2)
            sum += texture(uShadowMap, vec3(p.xy + vec2(x, y) * 0.5 * uShadowTexel, p.z - bias));
    return sum * 0.25;
}

void main() {
    // What lies behind the material's clipping plane is cut away.
    if (dot(uClipPlane.xyz, uClipPlane.xyz) > 0.0 && dot(uClipPlane.xyz, vWorld) + uClipPlane.w < 0.0)
        discard;
    vec4 base = uColor * texture(uTexture, vUv);
    if (uMode == 1) {
        fragColor = base;
        return;
    }
    vec3 n = normalize(vNormal);
    if (!gl_FrontFacing) n = -n;
    float diffuse = max(dot(n, uToLight), 0.0);
    float lit = 1.0;
    if (uReceiveShadows == 1 && diffuse > 0.0) lit = 1.0 - uShadowStrength * (1.0 - shadowFactor(n));
    vec3 ambient = mix(uAmbientGround, uAmbientSky, n.y * 0.5 + 0.5);
    fragColor = vec4(base.rgb * (ambient + uLightColor * diffuse * lit), base.a);
}
)";

// Uses the same attribute locations as the scene shader, so the same vertex arrays serve both
// passes.
const char* const kShadowVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 3) in vec4 aModel0;
layout(location = 4) in vec4 aModel1;
layout(location = 5) in vec4 aModel2;
layout(location = 6) in vec4 aModel3;
uniform mat4 uLightMatrix;
void main() {
    gl_Position = uLightMatrix * mat4(aModel0, aModel1, aModel2, aModel3) * vec4(aPosition, 1.0);
}
)";

// Depth is written without any shader code, so there is nothing to output.
const char* const kShadowFragment = R"(
void main() {}
)";

// Positions are in pixels from the top left, while clip space points up, hence the reversed y. On
// a 1280 x 720 target, (0, 0) goes to (-1, 1) and (640, 180) to (0, 0.5).
const char* const kOverlayVertex = R"(
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform vec2 uScreen;
uniform int uFlipV;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = uFlipV == 1 ? vec2(aUv.x, 1.0 - aUv.y) : aUv;
    vColor = aColor;
    gl_Position = vec4(aPosition.x / uScreen.x * 2.0 - 1.0, 1.0 - aPosition.y / uScreen.y * 2.0, 0.0, 1.0);
}
)";

// The texture is always multiplied in, so a quad of plain color needs a white texture bound.
const char* const kOverlayFragment = R"(
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
out vec4 fragColor;
void main() {
    fragColor = vColor * texture(uTexture, vUv);
}
)";

// Needs no vertex buffers: vertex ids 0, 1 and 2 give p = (0, 0), (2, 0) and (0, 2), which land at
// (-1, -1), (3, -1) and (-1, 3). That triangle covers the whole target, and vUv runs from 0 to 1
// across the visible part.
const char* const kBlitVertex = R"(
uniform int uFlipV;
out vec2 vUv;
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    vUv = vec2(p.x, uFlipV == 1 ? 1.0 - p.y : p.y);
    gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
}
)";

// uEffect: 0 copy, 1 tint, 2 vignette (darkening). Vignette distance is 0 at the centre and
// 1 at the corners, so uRadius is the share of that reach left untouched.
const char* const kBlitFragment = R"(
in vec2 vUv;
uniform sampler2D uSource;
uniform int uEffect;
uniform vec4 uColor;
uniform float uIntensity;
uniform float uRadius;
out vec4 fragColor;
void main() {
    vec4 c = texture(uSource, vUv);
    if (uEffect == 1) {
        c.rgb = mix(c.rgb, c.rgb * uColor.rgb, uIntensity);
    } else if (uEffect == 2) {
        float d = length(vUv - 0.5) * 1.41421356;
        float edge = smoothstep(uRadius, 1.0, d);
        c.rgb *= 1.0 - edge * uIntensity;
    }
    fragColor = c;
}
)";

}  // namespace engine::gl_shaders
