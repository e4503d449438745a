#include "engine/render/render_system.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/camera/camera.h"
#include "engine/camera/virtual_camera.h"
#include "engine/core/log.h"
#include "engine/render/frustum.h"
#include "engine/render/light.h"
#include "engine/render/overlay/joystick_overlay.h"
#include "engine/render/overlay/ui_overlay.h"
#include "engine/render/renderer.h"

namespace engine {

RenderSystem::RenderSystem(Runtime& rt)
    : rt_(rt), backend_(std::make_unique<NullRenderBackend>(rt.screen())) {
    // The brain's draw-phase handler places the main camera; it must run before ours.
    rt.system<CameraBrain>();
    rt.addPhaseHandler(Phase::Input, [this] { dropDrawnQueue(); });
    rt.addPhaseHandler(Phase::Draw, [this] {
        if (drawEveryFrame) render();
    });
    addOverlay([this](Batch2D& b, glm::ivec2 size) { drawUi(rt_, b, size, textures_); }, 0);
    addOverlay([this](Batch2D& b, glm::ivec2) { drawJoysticks(rt_, b); }, 1000);
}

RenderSystem::~RenderSystem() {
    for (Renderer* r : renderers_) r->registryIndex_ = -1;
}

void RenderSystem::setBackend(std::unique_ptr<RenderBackend> backend) {
    backend_ = backend ? std::move(backend) : std::make_unique<NullRenderBackend>(rt_.screen());
}

// --- Registry

void RenderSystem::addRenderer(Renderer& r) {
    if (r.registryIndex_ >= 0) return;
    r.registryIndex_ = static_cast<int>(renderers_.size());
    renderers_.push_back(&r);
}

void RenderSystem::removeRenderer(Renderer& r) {
    int i = r.registryIndex_;
    if (i < 0 || i >= static_cast<int>(renderers_.size()) || renderers_[size_t(i)] != &r) return;
    renderers_[size_t(i)] = renderers_.back();
    renderers_[size_t(i)]->registryIndex_ = i;
    renderers_.pop_back();
    r.registryIndex_ = -1;
}

void RenderSystem::onSceneUnloading(Scene&) {
    queued_.clear();
    queuedInstances_.clear();
    drawnQueued_ = 0;
}

// --- Queued draws

void RenderSystem::drawMesh(std::shared_ptr<const Mesh> mesh, int subMesh, MaterialRef material,
                            const Mat4& matrix, bool castShadows) {
    if (!mesh || !material) return;
    queued_.push_back({std::move(mesh), std::move(material), subMesh, matrix, 0, 0, castShadows});
}

bool RenderSystem::drawMeshInstanced(std::shared_ptr<const Mesh> mesh, int subMesh,
                                     MaterialRef material, std::span<const Mat4> matrices,
                                     bool castShadows) {
    std::string meshName = mesh ? "\"" + mesh->name + "\"" : "(none)";
    if (!mesh || !material) {
        Log::error("drawMeshInstanced: mesh " + meshName + (material ? "" : " without a material") +
                   ": nothing drawn");
        return false;
    }
    if (subMesh < 0 || subMesh >= mesh->subMeshCount()) {
        Log::error("drawMeshInstanced: mesh " + meshName + " has no sub-mesh " +
                   std::to_string(subMesh) + " (it has " + std::to_string(mesh->subMeshCount()) +
                   "): nothing drawn");
        return false;
    }
    if (matrices.size() > size_t(kMaxInstancesPerCall)) {
        Log::error("drawMeshInstanced: " + std::to_string(matrices.size()) + " matrices for mesh " +
                   meshName + " exceed the " + std::to_string(kMaxInstancesPerCall) +
                   " one call can draw: nothing drawn");
        return false;
    }
    if (matrices.empty()) return true;
    uint32_t first = static_cast<uint32_t>(queuedInstances_.size());
    queuedInstances_.insert(queuedInstances_.end(), matrices.begin(), matrices.end());
    queued_.push_back({std::move(mesh), std::move(material), subMesh, Mat4(1), first,
                       static_cast<uint32_t>(matrices.size()), castShadows});
    return true;
}

// --- Overlays

int RenderSystem::addOverlay(OverlayFn draw, int order) {
    int id = nextOverlayId_++;
    auto at = std::upper_bound(overlays_.begin(), overlays_.end(), order,
                               [](int o, const Overlay& e) { return o < e.order; });
    overlays_.insert(at, {id, order, std::move(draw)});
    return id;
}

void RenderSystem::removeOverlay(int id) {
    std::erase_if(overlays_, [id](const Overlay& o) { return o.id == id; });
}

void RenderSystem::drawOverlays() {
    batch_.clear();
    glm::ivec2 size = screenSize();
    for (const Overlay& o : overlays_) o.draw(batch_, size);
    if (!batch_.empty()) backend_->renderOverlay(batch_, nullptr);
}

// --- Frame

void RenderSystem::collectFrame() {
    frame_.clear();
    for (Renderer* r : renderers_) r->collect(frame_);
    for (const QueuedDraw& q : queued_) {
        if (q.instanceCount > 0) {
            std::span<const Mat4> m(queuedInstances_.data() + q.firstInstance, q.instanceCount);
            frame_.addInstanced(*q.mesh, q.subMesh, q.material.get(), m, q.castShadows, true);
        } else {
            frame_.add(*q.mesh, q.subMesh, q.material.get(), q.matrix, q.castShadows, true);
        }
    }
}

void RenderSystem::render() {
    backend_->beginFrame();
    collectFrame();

    Camera* main = Camera::main(rt_);
    for (Camera* c : rt_.findAll<Camera>()) {
        if (c != main && c->isActiveAndEnabled() && c->targetTexture)
            renderCamera(*c, c->targetTexture.get());
    }
    if (main) renderCamera(*main, main->targetTexture.get());
    if (!main || main->targetTexture) backend_->clear(nullptr, {0, 0, 0, 1});
    drawOverlays();
    backend_->endFrame();
    stats_ = backend_->stats();

    drawnQueued_ = queued_.size();
}

void RenderSystem::dropDrawnQueue() {
    // Queued draws last until a new frame begins, so a redraw without a frame (a paused game)
    // still shows them. Draws queued after the last render are kept for the next one.
    if (drawnQueued_ >= queued_.size()) {
        queued_.clear();
        queuedInstances_.clear();
    } else if (drawnQueued_ > 0) {
        std::vector<QueuedDraw> later(queued_.begin() + long(drawnQueued_), queued_.end());
        std::vector<Mat4> instances;
        for (QueuedDraw& q : later) {
            uint32_t first = static_cast<uint32_t>(instances.size());
            instances.insert(instances.end(), queuedInstances_.begin() + q.firstInstance,
                             queuedInstances_.begin() + q.firstInstance + q.instanceCount);
            q.firstInstance = first;
        }
        queued_ = std::move(later);
        queuedInstances_ = std::move(instances);
    }
    drawnQueued_ = 0;
}

void RenderSystem::renderCamera(Camera& camera, RenderTexture* target) {
    ViewSetup view;
    glm::ivec2 size = target ? glm::ivec2(target->width(), target->height()) : screenSize();
    view.width = std::max(1, size.x);
    view.height = std::max(1, size.y);
    view.target = target;
    view.view = camera.viewMatrix();
    view.projection = camera.projectionMatrix(float(view.width) / float(view.height));
    view.cameraPosition = camera.transform().position();
    view.clearColor = camera.backgroundColor;

    // Cull to the view and sort: opaque near to far (cheap depth rejection), transparent far
    // to near (correct blending).
    Frustum frustum(view.projection * view.view);
    Vec3 forward = camera.transform().forward();
    opaque_.clear();
    transparent_.clear();
    for (DrawCommand c : frame_.commands) {
        if (!frustum.intersects(c.worldBounds)) continue;
        c.viewDepth = glm::dot(c.worldBounds.center() - view.cameraPosition, forward);
        (c.material->transparent() ? transparent_ : opaque_).push_back(c);
    }
    std::sort(opaque_.begin(), opaque_.end(),
              [](const DrawCommand& a, const DrawCommand& b) { return a.viewDepth < b.viewDepth; });
    std::sort(transparent_.begin(), transparent_.end(),
              [](const DrawCommand& a, const DrawCommand& b) { return a.viewDepth > b.viewDepth; });

    ScenePass pass;
    pass.view = view;
    pass.light = lightFor(view, opaque_);
    casters_.clear();
    if (pass.light.shadows) {
        Frustum lightFrustum(pass.light.shadowMatrix);
        for (const DrawCommand& c : frame_.commands) {
            if (c.castShadows && !c.material->transparent() &&
                lightFrustum.intersects(c.worldBounds)) {
                casters_.push_back(c);
            }
        }
    }
    pass.opaque = opaque_;
    pass.transparent = transparent_;
    pass.shadowCasters = casters_;
    pass.instances = frame_.instances;
    backend_->renderScene(pass);
}

LightSetup RenderSystem::lightFor(const ViewSetup& view,
                                  std::span<const DrawCommand> visible) const {
    LightSetup light;
    light.ambientSky = environment.ambientSky;
    light.ambientGround = environment.ambientGround;
    const Light* source = nullptr;
    for (const Light* l : rt_.findAll<Light>()) {
        if (l->isActiveAndEnabled()) {
            source = l;
            break;
        }
    }
    if (source) {
        light.direction = glm::normalize(source->transform().forward());
        light.color = source->color;
        light.intensity = source->intensity;
        light.shadows = source->shadows;
        light.shadowStrength = source->shadowStrength;
    } else {
        light.direction = quatFromEuler(environment.fallbackLightEuler) * kForward;
    }
    if (!light.shadows || visible.empty()) {
        light.shadows = false;
        return light;
    }

    // Fit the shadow map around what this camera sees, but no farther than the shadow
    // distance, so a huge floor does not spread the map thin.
    MeshBounds seen = visible.front().worldBounds;
    for (const DrawCommand& c : visible) {
        seen.min = glm::min(seen.min, c.worldBounds.min);
        seen.max = glm::max(seen.max, c.worldBounds.max);
    }
    Vec3 center = seen.center();
    float radius = glm::length(seen.extents());
    float limit = std::max(1.0f, environment.shadowDistance * 0.5f);
    if (radius > limit) {
        Vec3 forward = Vec3(glm::inverse(view.view) * Vec4(0, 0, -1, 0));
        center = view.cameraPosition + glm::normalize(forward) * limit;
        radius = limit;
    }
    radius = std::max(radius, 0.5f);
    Vec3 up = std::abs(light.direction.y) > 0.99f ? Vec3(0, 0, 1) : Vec3(0, 1, 0);
    Mat4 lightView = glm::lookAt(center - light.direction * (2 * radius), center, up);
    Mat4 lightProj = glm::ortho(-radius, radius, -radius, radius, 0.0f, 4 * radius);
    light.shadowMatrix = lightProj * lightView;
    return light;
}

bool RenderSystem::saveScreenshot(const std::string& path) {
    Image img = readPixels(nullptr);
    if (img.empty()) {
        Log::error("Screenshot not saved to " + path + ": the " + backend_->name() +
                   " backend keeps no pixels");
        return false;
    }
    std::string error;
    if (!writePng(img, path, &error)) {
        Log::error("Screenshot not saved: " + error);
        return false;
    }
    Log::info("Screenshot saved to " + path);
    return true;
}

}  // namespace engine
