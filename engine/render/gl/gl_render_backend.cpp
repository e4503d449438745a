/*
 * Draws frames through OpenGL: scenes with an optional shadow map, the 2D overlay and full-screen
 * copies, to the screen or to a render texture. create() comes first, since init() makes the
 * programs, buffers and shadow framebuffer that the drawing methods share. beginFrame() hands the
 * resource store a new frame number, the drawing methods fetch meshes, textures and targets from
 * it, and endFrame() lets it free idle ones. GL state carries over between calls, so the passes
 * set depth, culling and blending for themselves.
 */
#include "engine/render/gl/gl_render_backend.h"

#include <algorithm>
#include <cstring>
#include <glm/gtc/type_ptr.hpp>

#include "engine/core/log.h"
#include "engine/render/gl/gl_shader_sources.h"

namespace engine {

namespace {

// Meshes, textures and targets unused for this many frames are freed.
constexpr int64_t kIdleFrames = 240;

bool isRenderTexture(const Texture* t) {
    return dynamic_cast<const RenderTexture*>(t) != nullptr;
}

}  // namespace

std::unique_ptr<GlRenderBackend> GlRenderBackend::create(glm::ivec2 screenSize) {
#ifndef __EMSCRIPTEN__
    // GLEW leaves what the driver lacks null; WebGL 2 has all of them linked in.
    if (!glCreateShader || !glGenVertexArrays || !glVertexAttribDivisor) {
        Log::error("OpenGL backend: the context lacks OpenGL 3.3 functions");
        return nullptr;
    }
#endif
    std::unique_ptr<GlRenderBackend> b(new GlRenderBackend());
    // A failed init destroys b, so the destructor also runs on a half-built backend. Ids not
    // generated by then must be 0, which the glDelete calls ignore.
    if (!b->init(screenSize)) return nullptr;
    return b;
}

bool GlRenderBackend::init(glm::ivec2 screenSize) {
    setScreenSize(screenSize);
    scene_ = GlProgram("scene", gl_shaders::kSceneVertex, gl_shaders::kSceneFragment);
    shadow_ = GlProgram("shadow", gl_shaders::kShadowVertex, gl_shaders::kShadowFragment);
    overlay_ = GlProgram("overlay", gl_shaders::kOverlayVertex, gl_shaders::kOverlayFragment);
    blit_ = GlProgram("blit", gl_shaders::kBlitVertex, gl_shaders::kBlitFragment);
    // Uniform locations exist only in a linked program, so this check precedes the lookups. A name
    // the linker dropped gives -1, which the glUniform calls ignore.
    if (!scene_.valid() || !shadow_.valid() || !overlay_.valid() || !blit_.valid()) return false;
    blitU_.flipV = blit_.uniform("uFlipV");
    blitU_.source = blit_.uniform("uSource");
    blitU_.effect = blit_.uniform("uEffect");
    blitU_.color = blit_.uniform("uColor");
    blitU_.intensity = blit_.uniform("uIntensity");
    blitU_.radius = blit_.uniform("uRadius");
    // Core profiles draw nothing without a vertex array, even one with no attributes.
    glGenVertexArrays(1, &blitVao_);

    u_.viewProjection = scene_.uniform("uViewProjection");
    u_.shadowMatrix = scene_.uniform("uShadowMatrix");
    u_.uvTransform = scene_.uniform("uUvTransform");
    u_.flipV = scene_.uniform("uFlipV");
    u_.color = scene_.uniform("uColor");
    u_.texture = scene_.uniform("uTexture");
    u_.shadowMap = scene_.uniform("uShadowMap");
    u_.mode = scene_.uniform("uMode");
    u_.clipPlane = scene_.uniform("uClipPlane");
    u_.receiveShadows = scene_.uniform("uReceiveShadows");
    u_.toLight = scene_.uniform("uToLight");
    u_.lightColor = scene_.uniform("uLightColor");
    u_.ambientSky = scene_.uniform("uAmbientSky");
    u_.ambientGround = scene_.uniform("uAmbientGround");
    u_.shadowStrength = scene_.uniform("uShadowStrength");
    u_.shadowTexel = scene_.uniform("uShadowTexel");
    shadowLightMatrix_ = shadow_.uniform("uLightMatrix");
    overlayScreen_ = overlay_.uniform("uScreen");
    overlayTexture_ = overlay_.uniform("uTexture");
    overlayFlipV_ = overlay_.uniform("uFlipV");

    glGenBuffers(1, &instanceBuffer_);
    // The buffer needs its name before this, as GlResources is handed the instance buffer's id by
    // value here or reads it from the member.
    resources_ = std::make_unique<GlResources>(instanceBuffer_);
    // Bound wherever a material or an overlay command has no texture, so the shaders have a valid
    // one to sample.
    white_ = std::make_unique<Texture2D>(Image(1, 1, {1, 1, 1, 1}), "white");

    // The overlay's stream of vertices: position, uv, colour.
    glGenVertexArrays(1, &overlayVao_);
    glGenBuffers(1, &overlayVertices_);
    glGenBuffers(1, &overlayIndices_);
    // The vertex array records the attribute layout and the index buffer binding, so it is bound
    // before either is set. Each attribute also remembers the array buffer bound when its pointer
    // is set.
    glBindVertexArray(overlayVao_);
    glBindBuffer(GL_ARRAY_BUFFER, overlayVertices_);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, overlayIndices_);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex2D),
                          (void*)offsetof(Vertex2D, position));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex2D),
                          (void*)offsetof(Vertex2D, uv));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(Vertex2D),
                          (void*)offsetof(Vertex2D, color));

    // The shadow map compares depths in the sampler (hardware filtered).
    glGenTextures(1, &shadowMap_);
    glBindTexture(GL_TEXTURE_2D, shadowMap_);
    // The null pointer only reserves storage; renderShadowMap fills it.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, shadowSize_, shadowSize_, 0,
                 GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, nullptr);
    // The default minifying filter wants mipmaps, and with level 0 alone the texture would count
    // as incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glGenFramebuffers(1, &shadowFramebuffer_);
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFramebuffer_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowMap_, 0);
    // There is no colour attachment, so colour drawing and reading are turned off; some drivers
    // otherwise report the framebuffer as incomplete.
    const GLenum noColour = GL_NONE;
    glDrawBuffers(1, &noColour);
    glReadBuffer(GL_NONE);
    bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    // Unbound so that a later index buffer binding doesn't change the overlay's vertex array.
    glBindVertexArray(0);
    if (!complete) {
        Log::error("OpenGL backend: the shadow map framebuffer is incomplete");
        return false;
    }
    return true;
}

GlRenderBackend::~GlRenderBackend() {
    // Goes first because it was built on the instance buffer deleted next. The GL context must
    // still be current here and while the program members are destroyed after this body.
    resources_.reset();
    glDeleteBuffers(1, &instanceBuffer_);
    glDeleteVertexArrays(1, &overlayVao_);
    glDeleteVertexArrays(1, &blitVao_);
    glDeleteBuffers(1, &overlayVertices_);
    glDeleteBuffers(1, &overlayIndices_);
    glDeleteFramebuffers(1, &shadowFramebuffer_);
    glDeleteTextures(1, &shadowMap_);
}

void GlRenderBackend::beginFrame() {
    RenderBackend::beginFrame();
    resources_->beginFrame(++frame_);
}

// Null means the screen. The viewport belongs to the context and not to the framebuffer, so each
// bind sets it again, and the size returned is that of whatever was bound.
glm::ivec2 GlRenderBackend::bindTarget(RenderTexture* target) {
    if (!target) {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glViewport(0, 0, screen_.x, screen_.y);
        return screen_;
    }
    GlRenderTarget& t = resources_->target(*target);
    glBindFramebuffer(GL_FRAMEBUFFER, t.framebuffer);
    glViewport(0, 0, t.width, t.height);
    return {t.width, t.height};
}

void GlRenderBackend::clear(RenderTexture* target, Color color) {
    bindTarget(target);
    // glClear obeys the depth mask: with writes left off, the old depths would survive.
    glDepthMask(GL_TRUE);
    glClearColor(color.x, color.y, color.z, color.w);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

// --- Scene

void GlRenderBackend::drawCommand(const DrawCommand& c, std::span<const Mat4> instances,
                                  bool shadowPass) {
    const GlMesh* g = resources_->mesh(*c.mesh);
    // Without a GL mesh the command is neither drawn nor counted.
    if (!g) return;
    SubMesh sm = c.mesh->subMesh(c.subMesh);
    glBindVertexArray(g->vao);
    // With an index buffer bound, GL takes this pointer as a byte offset: an indexStart of 6 gives
    // 24.
    const void* offset = (const void*)(uintptr_t(sm.indexStart) * sizeof(uint32_t));
    if (c.instanced()) {
        glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
        // Fresh storage on each call lets the driver leave the old contents to draws still in
        // flight instead of waiting for them. The run is then copied to the start of the buffer,
        // so the draw needs no base instance.
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(c.instanceCount * sizeof(Mat4)), nullptr,
                     GL_STREAM_DRAW);
        glBufferSubData(GL_ARRAY_BUFFER, 0, GLsizeiptr(c.instanceCount * sizeof(Mat4)),
                        instances.data() + c.firstInstance);
        // A matrix takes four attribute slots, 3 to 6, one per column. They are enabled only for
        // this draw, because single draws through the same vertex array need them off.
        for (GLuint a = 3; a < 7; ++a) glEnableVertexAttribArray(a);
        glDrawElementsInstanced(GL_TRIANGLES, GLsizei(sm.indexCount), GL_UNSIGNED_INT, offset,
                                GLsizei(c.instanceCount));
        for (GLuint a = 3; a < 7; ++a) glDisableVertexAttribArray(a);
    } else {
        // With its array disabled, an attribute has one constant value for all vertices, so the
        // shader reads the model matrix from the same slots either way.
        for (GLuint col = 0; col < 4; ++col)
            glVertexAttrib4fv(3 + col, glm::value_ptr(c.model[int(col)]));
        glDrawElements(GL_TRIANGLES, GLsizei(sm.indexCount), GL_UNSIGNED_INT, offset);
    }
    countCall(shadowPass ? CallKind::Shadow : CallKind::Scene, sm.indexCount / 3, c.instanceCount);
}

void GlRenderBackend::setMaterial(const Material& m, bool receiveShadows) {
    const Texture* tex = m.mainTexture ? m.mainTexture.get() : white_.get();
    // Unit 0 is selected before the texture is bound, since renderScene leaves unit 1 active and
    // the shadow map there must stay.
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, resources_->texture(*tex));
    // The opposite sense to blit: here a render texture is the one that flips.
    glUniform1i(u_.flipV, isRenderTexture(tex) ? 1 : 0);
    glUniform4f(u_.uvTransform, m.textureScale.x, m.textureScale.y, m.textureOffset.x,
                m.textureOffset.y);
    glUniform4fv(u_.color, 1, glm::value_ptr(m.color));
    // Fed by a clipping-plane prop; materials without one are whole.
    const Vec4 plane = m.getVector("_Plane");
    glUniform4fv(u_.clipPlane, 1, glm::value_ptr(plane));
    glUniform1i(u_.mode, m.shader == ShaderKind::Unlit         ? 1
                         : m.shader == ShaderKind::Transparent ? 2
                                                               : 0);
    // Needs both the renderer's wish and a map drawn for this pass; otherwise the map may hold
    // another pass's depths.
    glUniform1i(u_.receiveShadows, receiveShadows && shadowsThisPass_ ? 1 : 0);
    // Set both ways, as a double-sided material would otherwise leave culling off for the next
    // one.
    if (m.doubleSided) {
        glDisable(GL_CULL_FACE);
    } else {
        glEnable(GL_CULL_FACE);
    }
}

void GlRenderBackend::renderShadowMap(const ScenePass& pass) {
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFramebuffer_);
    glViewport(0, 0, shadowSize_, shadowSize_);
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    // Both faces, pushed back by their slope, with casters beyond the box clamped onto it.
    glDisable(GL_CULL_FACE);
    glEnable(GL_POLYGON_OFFSET_FILL);
    // Moves depths back by twice the polygon's slope plus four of the smallest depth steps, so
    // that lit surfaces don't shadow themselves.
    glPolygonOffset(2.0f, 4.0f);
#ifdef GL_DEPTH_CLAMP
    glEnable(GL_DEPTH_CLAMP);  // OpenGL ES has no depth clamp: casters past the box are cut
#endif
    glUseProgram(shadow_.id());
    glUniformMatrix4fv(shadowLightMatrix_, 1, GL_FALSE, glm::value_ptr(pass.light.shadowMatrix));
    for (const DrawCommand& c : pass.shadowCasters) drawCommand(c, pass.instances, true);
    glDisable(GL_POLYGON_OFFSET_FILL);
#ifdef GL_DEPTH_CLAMP
    // Back off before the scene is drawn, or geometry past the near and far planes would be
    // clamped there instead of clipped.
    glDisable(GL_DEPTH_CLAMP);
#endif
}

void GlRenderBackend::renderScene(const ScenePass& pass) {
    ++stats_.cameras;
    shadowsThisPass_ = pass.light.shadows;
    // Comes before bindTarget because it leaves the shadow framebuffer and its viewport bound.
    if (shadowsThisPass_) renderShadowMap(pass);

    bindTarget(pass.view.target);
    glDepthMask(GL_TRUE);
    glClearColor(pass.view.clearColor.x, pass.view.clearColor.y, pass.view.clearColor.z,
                 pass.view.clearColor.w);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    // The view mirrors x (the world is left-handed), so outward faces wind clockwise on screen.
    glFrontFace(GL_CW);
    glCullFace(GL_BACK);
    glEnable(GL_CULL_FACE);
    glDisable(GL_BLEND);

    glUseProgram(scene_.id());
    Mat4 viewProjection = pass.view.projection * pass.view.view;
    glUniformMatrix4fv(u_.viewProjection, 1, GL_FALSE, glm::value_ptr(viewProjection));
    glUniformMatrix4fv(u_.shadowMatrix, 1, GL_FALSE, glm::value_ptr(pass.light.shadowMatrix));
    // The light's direction runs away from it, so it is negated for shading. It must not be zero,
    // as it can't be normalized.
    Vec3 toLight = -glm::normalize(pass.light.direction);
    Vec3 lightColor = Vec3(pass.light.color) * pass.light.intensity;
    glUniform3fv(u_.toLight, 1, glm::value_ptr(toLight));
    glUniform3fv(u_.lightColor, 1, glm::value_ptr(lightColor));
    glUniform3fv(u_.ambientSky, 1, glm::value_ptr(Vec3(pass.light.ambientSky)));
    glUniform3fv(u_.ambientGround, 1, glm::value_ptr(Vec3(pass.light.ambientGround)));
    glUniform1f(u_.shadowStrength, pass.light.shadowStrength);
    // The size of one texel in texture coordinates, for stepping between neighbours in the map.
    glUniform2f(u_.shadowTexel, 1.0f / float(shadowSize_), 1.0f / float(shadowSize_));
    glUniform1i(u_.texture, 0);
    glUniform1i(u_.shadowMap, 1);
    // The map has its own unit, as GL rejects a draw whose samplers of different types share one.
    // It is bound even without shadows; setMaterial then clears the receive flag.
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, shadowMap_);

    const Material* current = nullptr;
    bool currentReceive = false;
    for (const DrawCommand& c : pass.opaque) {
        // Uniforms are set again only when the material or the receive flag changes, so commands
        // sorted by material save work. The null start makes the first command set them.
        if (c.material != current || c.receiveShadows != currentReceive) {
            setMaterial(*c.material, c.receiveShadows);
            current = c.material;
            currentReceive = c.receiveShadows;
        }
        drawCommand(c, pass.instances, false);
    }
    if (!pass.transparent.empty()) {
        glEnable(GL_BLEND);
        // Alpha has its own factors so that coverage adds up: 0.5 over 0.5 gives 0.5 + 0.5 * 0.5 =
        // 0.75, where the colour factors would give 0.5.
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        // Transparent surfaces are still tested against the opaque depths but write none, so one
        // can't hide another drawn after it.
        glDepthMask(GL_FALSE);
        for (const DrawCommand& c : pass.transparent) {
            setMaterial(*c.material, c.receiveShadows);
            drawCommand(c, pass.instances, false);
        }
        glDepthMask(GL_TRUE);
        glDisable(GL_BLEND);
    }
    glBindVertexArray(0);
}

// --- Overlay

void GlRenderBackend::renderOverlay(const Batch2D& batch, RenderTexture* target) {
    if (batch.empty()) return;
    glm::ivec2 size = bindTarget(target);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glUseProgram(overlay_.id());
    glUniform2f(overlayScreen_, float(size.x), float(size.y));
    glUniform1i(overlayTexture_, 0);
    glBindVertexArray(overlayVao_);
    // The array buffer binding isn't part of the vertex array, so it is bound again for the
    // upload.
    glBindBuffer(GL_ARRAY_BUFFER, overlayVertices_);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(batch.vertices().size() * sizeof(Vertex2D)),
                 batch.vertices().data(), GL_STREAM_DRAW);
    // Lands in overlayIndices_, which came back with the vertex array.
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(batch.indices().size() * sizeof(uint32_t)),
                 batch.indices().data(), GL_STREAM_DRAW);
    glActiveTexture(GL_TEXTURE0);
    for (const Batch2DCommand& c : batch.commands()) {
        if (c.indexCount == 0) continue;
        const Texture* tex = c.texture ? c.texture : white_.get();
        glBindTexture(GL_TEXTURE_2D, resources_->texture(*tex));
        glUniform1i(overlayFlipV_, isRenderTexture(tex) ? 1 : 0);
        glDrawElements(GL_TRIANGLES, GLsizei(c.indexCount), GL_UNSIGNED_INT,
                       (const void*)(uintptr_t(c.firstIndex) * sizeof(uint32_t)));
        countCall(CallKind::Overlay, c.indexCount / 3, 0);
    }
    glBindVertexArray(0);
    glDisable(GL_BLEND);
}

// --- Full-screen copies

void GlRenderBackend::blitPass(const Material* material, int pass) {
    int effect = 0;
    if (material) {
        // A pass index outside the list falls back to a copy. With passes Tint and Vignette, pass
        // 1 gives effect 2, and pass 5 gives 0.
        std::string_view name = pass >= 0 && pass < int(material->passes.size())
                                    ? std::string_view(material->passes[size_t(pass)])
                                    : std::string_view("Copy");
        effect = name == "Tint" ? 1 : name == "Vignette" ? 2 : 0;
        glUniform4fv(blitU_.color, 1, glm::value_ptr(material->color));
        glUniform1f(blitU_.intensity, material->getFloat("_Intensity", 1));
        glUniform1f(blitU_.radius, material->getFloat("_Radius", 0.5f));
    }
    glUniform1i(blitU_.effect, effect);
    // One triangle with no vertex data; blitVao_ has no attributes set.
    glDrawArrays(GL_TRIANGLES, 0, 3);
    countCall(CallKind::Blit, 1, 0);
}

void GlRenderBackend::blit(const Texture& source, RenderTexture* destination,
                           const Material* material, int pass) {
    GLuint sourceTexture = resources_->texture(source);
    bindTarget(destination);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    glDepthMask(GL_FALSE);
    glUseProgram(blit_.id());
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, sourceTexture);
    glUniform1i(blitU_.source, 0);
    // Pictures are stored top row first, render targets bottom row first.
    glUniform1i(blitU_.flipV, isRenderTexture(&source) ? 0 : 1);
    glBindVertexArray(blitVao_);
    // A negative pass runs each of the material's passes, all from the same source. Without a
    // material it is one plain copy.
    if (material && pass < 0) {
        for (int p = 0; p < material->passCount(); ++p) blitPass(material, p);
    } else {
        blitPass(material, pass);
    }
    glBindVertexArray(0);
    glDepthMask(GL_TRUE);
}

void GlRenderBackend::endFrame() {
    resources_->collectGarbage(kIdleFrames);
    // GL can hold several error flags and hands out one per call. The first is reported and the
    // loop below drains the rest, so that they aren't blamed on the next frame.
    GLenum err = glGetError();
    if (err != GL_NO_ERROR && !reportedError_) {
        reportedError_ = true;  // once: a broken state would otherwise flood the log every frame
        Log::error("OpenGL error " + std::to_string(err) + " while drawing a frame");
    }
    while (err != GL_NO_ERROR) err = glGetError();
}

// Returns the target's pixels, or the screen's when it is null, with the top row first.
// glReadPixels waits for the drawing queued so far, so a call can stall the frame.
Image GlRenderBackend::readPixels(RenderTexture* target) {
    glm::ivec2 size = bindTarget(target);
    Image img(size.x, size.y);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, target ? resources_->target(*target).framebuffer : 0);
    // Only the screen has a back buffer; a framebuffer object reads from its attachment.
    if (!target) glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, size.x, size.y, GL_RGBA, GL_UNSIGNED_BYTE, img.pixels.data());
    // GL rows run from the bottom.
    size_t row = size_t(size.x) * 4;
    std::vector<uint8_t> tmp(row);
    // Swaps rows in place from both ends: of 5 rows, 0 trades with 4 and 1 with 3, and row 2
    // stays.
    for (int y = 0; y < size.y / 2; ++y) {
        uint8_t* a = img.pixels.data() + size_t(y) * row;
        uint8_t* b = img.pixels.data() + size_t(size.y - 1 - y) * row;
        std::memcpy(tmp.data(), a, row);
        std::memcpy(a, b, row);
        std::memcpy(b, tmp.data(), row);
    }
    return img;
}

}  // namespace engine
