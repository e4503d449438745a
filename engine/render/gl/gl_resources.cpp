/*
 * Turns meshes, textures and render textures into GL objects on demand and keeps them in three
 * maps keyed by the CPU object's id. A lookup makes the GL object the first time, refreshes it
 * when the stored version or size no longer matches, stamps it with the current frame number and
 * hands it back. collectGarbage() measures idle time from that stamp, so beginFrame() has to move
 * the frame number on before the lookups of a frame. Lookups, collection and destruction all issue
 * GL calls and need the context current.
 */
#include "engine/render/gl/gl_resources.h"

#include <cstddef>

#include "engine/core/log.h"

namespace engine {

namespace {

void freeMesh(GlMesh& g) {
    glDeleteVertexArrays(1, &g.vao);
    glDeleteBuffers(1, &g.vertexBuffer);
    glDeleteBuffers(1, &g.indexBuffer);
}

void freeTarget(GlRenderTarget& t) {
    glDeleteFramebuffers(1, &t.framebuffer);
    glDeleteTextures(1, &t.color);
    glDeleteRenderbuffers(1, &t.depth);
}

// Works on whichever texture is bound to `target`. `mipmaps` may be true only when the smaller
// levels exist: with a mipmapping filter and level 0 alone the texture is incomplete and does not
// sample properly.
void applySampling(GLenum target, FilterMode filter, WrapMode wrap, bool mipmaps) {
    GLint wrapMode = wrap == WrapMode::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glTexParameteri(target, GL_TEXTURE_WRAP_S, wrapMode);
    glTexParameteri(target, GL_TEXTURE_WRAP_T, wrapMode);
    bool linear = filter == FilterMode::Bilinear;
    glTexParameteri(target, GL_TEXTURE_MAG_FILTER, linear ? GL_LINEAR : GL_NEAREST);
    glTexParameteri(target, GL_TEXTURE_MIN_FILTER,
                    linear ? (mipmaps ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR) : GL_NEAREST);
}

}  // namespace

GlResources::~GlResources() {
    for (auto& [id, g] : meshes_) freeMesh(g);
    for (auto& [id, t] : textures_) glDeleteTextures(1, &t.texture);
    for (auto& [id, t] : targets_) freeTarget(t);
}

void GlResources::upload(GlMesh& g, const Mesh& m) {
    // Stored before validation, so a rejected mesh is not checked and logged again at each lookup
    // until its version changes.
    g.version = m.version();
    // Indices past the vertices would make the device read outside the buffer.
    if (std::string problem = m.validate(); !problem.empty()) {
        Log::error("Mesh \"" + m.name + "\" is not drawn: " + problem);
        g.drawable = false;
        return;
    }
    g.drawable = true;
    // `uploads` counts the finished uploads before this one: the first (0) and second (1) are
    // static, and from the third (2) on the mesh is taken to change often.
    GLenum usage = g.uploads > 1 ? GL_STREAM_DRAW : GL_STATIC_DRAW;
    // The index buffer binding belongs to the bound vertex array, so the array is bound first;
    // otherwise the index buffer would be attached to whichever array was bound before.
    glBindVertexArray(g.vao);
    glBindBuffer(GL_ARRAY_BUFFER, g.vertexBuffer);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(m.vertices.size() * sizeof(Vertex)), m.vertices.data(),
                 usage);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.indexBuffer);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(m.indices.size() * sizeof(uint32_t)),
                 m.indices.data(), usage);
    ++g.uploads;
}

// The pointer leads into the map and holds until collectGarbage() erases the entry; adding other
// meshes does not move it.
const GlMesh* GlResources::mesh(const Mesh& m) {
    auto [it, fresh] = meshes_.try_emplace(m.id());
    GlMesh& g = it->second;
    if (fresh) {
        glGenVertexArrays(1, &g.vao);
        glGenBuffers(1, &g.vertexBuffer);
        glGenBuffers(1, &g.indexBuffer);
        glBindVertexArray(g.vao);
        // glVertexAttribPointer remembers the buffer bound at the moment of the call, so each
        // buffer is bound before the attributes that read from it.
        glBindBuffer(GL_ARRAY_BUFFER, g.vertexBuffer);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                              (void*)offsetof(Vertex, position));
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                              (void*)offsetof(Vertex, normal));
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                              (void*)offsetof(Vertex, uv));
        // Instance matrices come from the shared instance buffer; the arrays are switched on
        // only for instanced draws.
        glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
        // A matrix fills four vec4 attributes, one per column: c = 2 is location 5, at byte 32 of
        // the 64-byte matrix. Divisor 1 moves on once per instance instead of once per vertex.
        for (int c = 0; c < 4; ++c) {
            glVertexAttribPointer(GLuint(3 + c), 4, GL_FLOAT, GL_FALSE, sizeof(float) * 16,
                                  (void*)(sizeof(float) * 4 * size_t(c)));
            glVertexAttribDivisor(GLuint(3 + c), 1);
        }
    }
    if (fresh || g.version != m.version()) upload(g, m);
    // Rejected meshes are stamped too, which keeps their entry and with it the record that this
    // version was already reported.
    g.lastUsed = frame_;
    return g.drawable ? &g : nullptr;
}

GLuint GlResources::texture(const Texture& t) {
    // Render textures live in targets_ and are not entered in textures_, so their color texture is
    // freed with the framebuffer it belongs to.
    if (auto* rt = dynamic_cast<const RenderTexture*>(&t)) return target(*rt).color;
    auto [it, fresh] = textures_.try_emplace(t.id());
    GlTexture& g = it->second;
    if (fresh) glGenTextures(1, &g.texture);
    g.lastUsed = frame_;
    const Image* img = t.image();
    if ((fresh || g.version != t.version()) && img && !img->empty()) {
        glBindTexture(GL_TEXTURE_2D, g.texture);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, img->width, img->height, 0, GL_RGBA,
                     GL_UNSIGNED_BYTE, img->pixels.data());
        // Nearest filtering reads level 0 only, so the smaller levels are built just for bilinear
        // textures.
        bool mipmaps = t.filter == FilterMode::Bilinear;
        if (mipmaps) glGenerateMipmap(GL_TEXTURE_2D);
        applySampling(GL_TEXTURE_2D, t.filter, t.wrap, mipmaps);
        g.version = t.version();
    }
    return g.texture;
}

GlRenderTarget& GlResources::target(const RenderTexture& t) {
    auto [it, fresh] = targets_.try_emplace(t.id());
    GlRenderTarget& g = it->second;
    g.lastUsed = frame_;
    // A change of size deletes all three GL objects and makes them again in the same entry, so the
    // earlier picture is lost.
    if (!fresh && g.width == t.width() && g.height == t.height()) return g;
    if (!fresh) freeTarget(g);
    // Made on first use, which may be in the middle of drawing into another target.
    GLint previous = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
    g.width = t.width();
    g.height = t.height();
    glGenTextures(1, &g.color);
    glBindTexture(GL_TEXTURE_2D, g.color);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, g.width, g.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 nullptr);
    applySampling(GL_TEXTURE_2D, t.filter, t.wrap, false);
    glGenRenderbuffers(1, &g.depth);
    glBindRenderbuffer(GL_RENDERBUFFER, g.depth);
    glRenderbufferStorage(GL_RENDERBUFFER,
                          t.depthBits() > 16 ? GL_DEPTH_COMPONENT24 : GL_DEPTH_COMPONENT16, g.width,
                          g.height);
    glGenFramebuffers(1, &g.framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, g.framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, g.color, 0);
    // With 0 depth bits nothing is attached, and drawing there behaves as if the depth test always
    // passed.
    if (t.depthBits() > 0)
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, g.depth);
    // Shown before any camera draws into it: transparent, not leftover memory.
    glClearColor(0, 0, 0, 0);
    // Only color is cleared; the depth values stay undefined until a pass clears them.
    glClear(GL_COLOR_BUFFER_BIT);
    glBindFramebuffer(GL_FRAMEBUFFER, GLuint(previous));
    return g;
}

namespace {
// With now = 100 and maxIdle = 60, an entry last used in frame 40 stays and one from frame 39
// goes. erase() returns the next entry, so that branch must not advance the iterator as well.
template <class Map, class Free>
void dropIdle(Map& map, int64_t now, int64_t maxIdle, Free free) {
    for (auto it = map.begin(); it != map.end();) {
        if (now - it->second.lastUsed > maxIdle) {
            free(it->second);
            it = map.erase(it);
        } else {
            ++it;
        }
    }
}
}  // namespace

void GlResources::collectGarbage(int64_t maxIdle) {
    dropIdle(meshes_, frame_, maxIdle, freeMesh);
    dropIdle(textures_, frame_, maxIdle, [](GlTexture& t) { glDeleteTextures(1, &t.texture); });
    dropIdle(targets_, frame_, maxIdle, freeTarget);
}

}  // namespace engine
