/*
 * Prepares a frame from the registered renderers and the queued draws and hands it to the backend.
 * render() collects one shared command list, then for each camera culls and sorts it, picks the
 * light, draws the scene and runs the passes of the renderer asset's features; overlays come last,
 * over the screen. Queued draws outlive render() and are dropped at the DrawnQueueReset slot, with
 * drawnQueued_ recording how many have been shown. The per-camera lists are members reused from
 * camera to camera, so the backend must be done with them when renderScene returns.
 */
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
#include "engine/render/render_quality.h"
#include "engine/render/renderer.h"

namespace engine {

// nullBackend() reads rt_ and countHeadless_, so both members must be declared before backend_ to
// be initialised by then.
RenderSystem::RenderSystem(Runtime& rt) : rt_(rt), backend_(nullBackend()) {
    // The brain places the main camera in its own slot before ours; drawing needs one.
    rt.system<CameraBrain>();
    rt.addSlotHandler(Slot::DrawnQueueReset, "RenderSystem", [this] { dropDrawnQueue(); });
    rt.addSlotHandler(Slot::Draw, "RenderSystem", [this] {
        if (drawEveryFrame) render();
    });
    // Overlays draw in ascending order, so the joysticks at 1000 land on top of the UI at 0, and
    // an overlay with an order between them goes in between.
    addOverlay([this](Batch2D& b, glm::ivec2 size) { drawUi(rt_, b, size, textures_); }, 0);
    addOverlay([this](Batch2D& b, glm::ivec2) { drawJoysticks(rt_, b); }, 1000);
}

RenderSystem::~RenderSystem() {
    // An index of -1 means unregistered, so renderers that outlive the system are not left with a
    // stale position.
    for (Renderer* r : renderers_) r->registryIndex_ = -1;
}

std::unique_ptr<RenderBackend> RenderSystem::nullBackend() const {
    return std::make_unique<NullRenderBackend>(rt_.screen(), countHeadless_
                                                                 ? NullRenderBackend::Mode::Counting
                                                                 : NullRenderBackend::Mode::Idle);
}

void RenderSystem::setBackend(std::unique_ptr<RenderBackend> backend) {
    // Passing null goes back to headless operation instead of leaving no backend, which keeps
    // backend_ safe to dereference elsewhere.
    backend_ = backend ? std::move(backend) : nullBackend();
}

void RenderSystem::countHeadlessDraws(bool on) {
    if (countHeadless_ == on) return;
    countHeadless_ = on;
    // The null backend's mode is fixed at construction, so it has to be rebuilt. Another backend
    // stays in place, and the flag then matters when setBackend(nullptr) falls back to the null
    // one.
    if (dynamic_cast<NullRenderBackend*>(backend_.get())) backend_ = nullBackend();
}

// --- Registry

void RenderSystem::addRenderer(Renderer& r) {
    if (r.registryIndex_ >= 0) return;
    r.registryIndex_ = static_cast<int>(renderers_.size());
    renderers_.push_back(&r);
}

// Removes in constant time by moving the last renderer into the gap: taking A out of [A, B, C]
// leaves [C, B] with C at index 0. The list order is therefore not stable. A renderer that is not
// at its recorded index is ignored.
void RenderSystem::removeRenderer(Renderer& r) {
    int i = r.registryIndex_;
    if (i < 0 || i >= static_cast<int>(renderers_.size()) || renderers_[size_t(i)] != &r) return;
    renderers_[size_t(i)] = renderers_.back();
    renderers_[size_t(i)]->registryIndex_ = i;
    renderers_.pop_back();
    // Must come after the moved renderer's index is written: when r is itself the last entry, that
    // write gave it i again.
    r.registryIndex_ = -1;
}

void RenderSystem::onSceneUnloading(Scene&) {
    queued_.clear();
    queuedInstances_.clear();
    // The count refers to entries of queued_, so it has to go to zero together with them.
    drawnQueued_ = 0;
}

// --- Queued draws

void RenderSystem::drawMesh(std::shared_ptr<const Mesh> mesh, int subMesh, MaterialRef material,
                            const Mat4& matrix, bool castShadows) {
    if (!mesh || !material) return;
    // An instance count of 0 marks a plain draw that uses its own matrix; collectFrame branches on
    // it.
    queued_.push_back({std::move(mesh), std::move(material), subMesh, matrix, 0, 0, castShadows});
}

// Checks the call before queuing anything, so a refused call logs its reason, returns false and
// leaves both queues as they were. An empty matrix list is not an error: it returns true and
// queues nothing.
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
    // The draw stores an index and not a pointer, because queuedInstances_ may reallocate as it
    // grows. With 10 matrices already queued, a call with 5 gets first 10 and count 5.
    uint32_t first = static_cast<uint32_t>(queuedInstances_.size());
    queuedInstances_.insert(queuedInstances_.end(), matrices.begin(), matrices.end());
    queued_.push_back({std::move(mesh), std::move(material), subMesh, Mat4(1), first,
                       static_cast<uint32_t>(matrices.size()), castShadows});
    return true;
}

// --- Overlays

int RenderSystem::addOverlay(OverlayFn draw, int order) {
    int id = nextOverlayId_++;
    // upper_bound places a new overlay after those of equal order, so ties draw in the order they
    // were added.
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
    // The overlays share one batch and reach the backend in a single call, or in none when nothing
    // was added.
    if (!batch_.empty()) backend_->renderOverlay(batch_, nullptr);
}

// --- Frame

void RenderSystem::collectFrame() {
    frame_.clear();
    // Set before the renderers collect, so they can see from the frame whether the backend reads
    // vertices.
    frame_.geometryNeeded = backend_->readsGeometry();
    for (Renderer* r : renderers_) r->collect(frame_);
    for (const QueuedDraw& q : queued_) {
        if (q.instanceCount > 0) {
            // The span points straight into queuedInstances_, and the mesh and material are passed
            // without ownership; the queue is what keeps them alive while the frame is drawn.
            std::span<const Mat4> m(queuedInstances_.data() + q.firstInstance, q.instanceCount);
            frame_.addInstanced(*q.mesh, q.subMesh, q.material.get(), m, q.castShadows, true);
        } else {
            frame_.add(*q.mesh, q.subMesh, q.material.get(), q.matrix, q.castShadows, true);
        }
    }
}

void RenderSystem::render() {
    if (!backend_->takesFrames()) {
        // Nobody looks: no renderer collects, no overlay lays out its text.
        stats_ = {};
        blits_.clear();
        // The queue counts as drawn even though nothing was, so dropDrawnQueue still empties it.
        // Without this it would grow from frame to frame in a headless run.
        drawnQueued_ = queued_.size();
        return;
    }
    backend_->beginFrame();
    blits_.clear();

    Camera* main = Camera::main(rt_);
    textureCameras_.clear();
    for (Camera* c : rt_.findAll<Camera>()) {
        // The main camera is left out even if it has a target texture, since it is rendered
        // separately after these.
        if (c != main && c->isActiveAndEnabled() && c->targetTexture) textureCameras_.push_back(c);
    }
    // Without a camera there is no scene to draw, so no renderer needs to build its draws.
    if (main || !textureCameras_.empty()) {
        collectFrame();
    } else {
        frame_.clear();
    }
    // Texture cameras go first, so what the main camera sees can show their images from this same
    // frame.
    for (Camera* c : textureCameras_) renderCamera(*c, c->targetTexture.get());
    if (main) renderCamera(*main, main->targetTexture.get());
    // No camera draws to the screen in this case, so it is cleared to black before the overlays go
    // over it.
    if (!main || main->targetTexture) backend_->clear(nullptr, {0, 0, 0, 1});
    drawOverlays();
    backend_->endFrame();
    stats_ = backend_->stats();

    // Marks the present queue as shown but keeps it, so calling render() again draws the same
    // items.
    drawnQueued_ = queued_.size();
}

// Removes the first drawnQueued_ entries. If 3 of 5 draws were shown, the last 2 stay and their
// matrices are packed again from index 0: instance counts of 4 and 2 get first indices 0 and 4.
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
    // The remaining draws have not been shown yet; a leftover count would make the next reset drop
    // them unseen.
    drawnQueued_ = 0;
}

void RenderSystem::renderCamera(Camera& camera, RenderTexture* target) {
    glm::ivec2 outSize = target ? glm::ivec2(target->width(), target->height()) : screenSize();
    // A size of at least 1 x 1 keeps the aspect ratio below from dividing by zero.
    outSize = glm::max(outSize, glm::ivec2(1));
    RenderQuality quality = renderQualityFor(rt_.quality());

    // The features queue this camera's passes for this frame.
    RenderingData data;
    CameraData& cam = data.cameraData;
    cam.camera = &camera;
    cam.view = camera.viewMatrix();
    // The aspect comes from the output size, not the reduced scene size, so rounding the latter
    // does not change the projection.
    cam.projection = camera.projectionMatrix(float(outSize.x) / float(outSize.y));
    cam.cameraToWorld = glm::inverse(cam.view);
    // Features append passes, so those queued for an earlier camera must be gone first.
    cameraRenderer_.clear();
    if (rendererAsset) {
        for (const auto& f : rendererAsset->features())
            if (f->isActive()) f->AddRenderPasses(cameraRenderer_, data);
    }

    // Where the scene goes: a camera's own texture, the screen, or (with passes to run or a
    // reduced resolution) a colour target copied to the screen at the end.
    std::shared_ptr<RenderTexture> color = target ? camera.targetTexture : nullptr;
    // A camera with its own texture is drawn into it directly at full size, whatever the render
    // scale.
    bool viaColorTarget = !target && (!cameraRenderer_.passes().empty() || quality.renderScale < 1);
    glm::ivec2 sceneSize = outSize;
    if (viaColorTarget) {
        // Adding 0.5 rounds to the nearest pixel: a width of 1365 at scale 0.5 is 682.5 and
        // becomes 683.
        sceneSize =
            glm::max(glm::ivec2(glm::vec2(outSize) * quality.renderScale + 0.5f), glm::ivec2(1));
        screenColorTarget(sceneSize);
        color = cameraColor_;
    }
    // The scene size depends on whether passes were queued, so this is filled in after
    // AddRenderPasses; passes can read it in Execute, but features cannot while adding them.
    cam.cameraTargetDescriptor = {sceneSize.x, sceneSize.y, 24, defaultLdrFormat()};

    ViewSetup view;
    view.width = sceneSize.x;
    view.height = sceneSize.y;
    view.target = color ? color.get() : target;
    view.view = cam.view;
    view.projection = cam.projection;
    view.cameraPosition = camera.transform().position();
    view.clearColor = camera.backgroundColor;
    drawScene(camera, view);

    // With passes queued, color is set: either the camera's own texture or the intermediate target
    // chosen above.
    if (!cameraRenderer_.passes().empty()) runPasses(data, color);
    // Comes after the passes so that their result reaches the screen; the copy also scales a
    // reduced scene up to full size.
    if (viaColorTarget) backend_->blit(*color, nullptr, nullptr, 0);
}

RenderTexture* RenderSystem::screenColorTarget(glm::ivec2 size) {
    // The target is kept between frames and replaced when the wanted size changes.
    if (!cameraColor_ || cameraColor_->width() != size.x || cameraColor_->height() != size.y) {
        cameraColor_ = std::make_shared<RenderTexture>(size.x, size.y, 24, "_CameraColorTexture");
        cameraColor_->wrap = WrapMode::Clamp;
    }
    return cameraColor_.get();
}

void RenderSystem::runPasses(RenderingData& data, const std::shared_ptr<RenderTexture>& color) {
    // The camera's colour is a global texture while its passes run.
    globals_.setTexture("_CameraColorTexture", color);
    RenderContext context(*backend_, temporaries_, globals_, commandBuffers_, color.get(), blits_);
    // Every pass executes before the first cleanup is recorded, so a later pass can still use what
    // an earlier one set up.
    for (RenderPass* pass : cameraRenderer_.passes()) pass->Execute(context, data);
    CommandBuffer& cleanup = context.GetCommandBuffer("FrameCleanup");
    for (RenderPass* pass : cameraRenderer_.passes()) pass->FrameCleanup(cleanup);
    // The cleanup commands have to run before the temporaries are released, as they may still
    // refer to them by name.
    context.ExecuteCommandBuffer(cleanup);
    context.ReleaseCommandBuffer(cleanup);
    // Temporary targets last one camera's frame at most.
    temporaries_.releaseAll();
    // Drops the global reference, so the colour texture is neither visible nor kept alive through
    // it after the passes.
    globals_.setTexture("_CameraColorTexture", nullptr);
    cameraRenderer_.clear();
}

void RenderSystem::drawScene(Camera& camera, const ViewSetup& view) {
    // Cull to the view and sort: opaque near to far (cheap depth rejection), transparent far
    // to near (correct blending).
    Frustum frustum(view.projection * view.view);
    Vec3 forward = camera.transform().forward();
    opaque_.clear();
    transparent_.clear();
    // Copies each command on purpose: viewDepth belongs to this camera, and frame_ is shared with
    // the others.
    for (DrawCommand c : frame_.commands) {
        if (!frustum.intersects(c.worldBounds)) continue;
        // Depth is measured along the view direction to the centre of the bounds, not as
        // straight-line distance.
        c.viewDepth = glm::dot(c.worldBounds.center() - view.cameraPosition, forward);
        (c.material->transparent() ? transparent_ : opaque_).push_back(c);
    }
    std::sort(opaque_.begin(), opaque_.end(),
              [](const DrawCommand& a, const DrawCommand& b) { return a.viewDepth < b.viewDepth; });
    std::sort(transparent_.begin(), transparent_.end(),
              [](const DrawCommand& a, const DrawCommand& b) { return a.viewDepth > b.viewDepth; });

    ScenePass pass;
    pass.view = view;
    // Needs the culled opaque list, because the shadow map is fitted around it.
    pass.light = lightFor(view, opaque_);
    casters_.clear();
    if (pass.light.shadows) {
        Frustum lightFrustum(pass.light.shadowMatrix);
        // Casters come from the whole frame and not the visible lists, since an object outside the
        // view can still throw its shadow into it.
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
    RenderQuality quality = renderQualityFor(rt_.quality());
    light.ambientSky = environment.ambientSky;
    light.ambientGround = environment.ambientGround;
    const Light* source = nullptr;
    // One light is used per scene: the first active one found.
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
        light.shadows = source->shadows && quality.shadows;
        light.shadowStrength = source->shadowStrength;
    } else {
        // Without a light, colour and intensity keep the LightSetup defaults and shadows stay off.
        light.direction = quatFromEuler(environment.fallbackLightEuler) * kForward;
    }
    // Also guards visible.front() below, which needs at least one command.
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
    // Halved because the map spans twice the radius. With a shadow distance of 50 and a scale of 1
    // the limit is 25, and a centre 25 ahead of the camera covers depths 0 to 50.
    float limit = std::max(1.0f, environment.shadowDistance * quality.shadowDistanceScale * 0.5f);
    if (radius > limit) {
        // The camera looks along -z in view space; w = 0 turns the direction into world space
        // without moving it.
        Vec3 forward = Vec3(glm::inverse(view.view) * Vec4(0, 0, -1, 0));
        center = view.cameraPosition + glm::normalize(forward) * limit;
        radius = limit;
    }
    // Keeps the projection box from collapsing when the visible bounds are tiny.
    radius = std::max(radius, 0.5f);
    // lookAt breaks down when up is parallel to the view direction, so a nearly vertical light
    // takes z as up.
    Vec3 up = std::abs(light.direction.y) > 0.99f ? Vec3(0, 0, 1) : Vec3(0, 1, 0);
    // The eye sits two radii back and the depth range is four. With a radius of 10 the fitted
    // sphere lies at depths 10 to 30 of 0 to 40, leaving room for casters between it and the
    // light.
    Mat4 lightView = glm::lookAt(center - light.direction * (2 * radius), center, up);
    Mat4 lightProj = glm::ortho(-radius, radius, -radius, radius, 0.0f, 4 * radius);
    light.shadowMatrix = lightProj * lightView;
    return light;
}

bool RenderSystem::saveScreenshot(const std::string& path) {
    Image img = readPixels(nullptr);
    // An empty image is how a backend says it keeps no pixels, so this is reported apart from a
    // failed write.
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
