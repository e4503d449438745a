/*
 * Small helpers over engine services: firing animator triggers, projecting a UI element into the
 * world, loading an image as a sprite, copying text and running a repeating timer. The timer is a
 * chain: schedule queues one delayed call, which runs the action and then queues the next. The
 * pending call shares ownership of the source, action and status, so the timer goes on even if the
 * caller drops its CallbackTask.
 */
#include "toolkit/core/engine_extensions.h"

#include <SDL2/SDL.h>

#include <filesystem>

#include "engine/camera/camera.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/render/render_system.h"
#include "engine/render/texture.h"

namespace Tamsel::TamselExtensions {

void SetTrigger(const std::vector<engine::Handle<engine::Animator>>& animators,
                std::string_view name) {
    for (const auto& a : animators) {
        // A handle whose animator is gone yields null and is skipped, so the list may hold stale
        // entries.
        if (engine::Animator* animator = a.get()) animator->setTrigger(name);
    }
}

void SetTrigger(const std::vector<engine::Handle<engine::Animator>>& animators, int id) {
    for (const auto& a : animators) {
        if (engine::Animator* animator = a.get()) animator->setTrigger(id);
    }
}

engine::Vec3 GetWorldPositionOfCanvasElement(engine::ui::Rect& element) {
    engine::Runtime& rt = element.runtime();
    engine::Camera* cam = engine::Camera::main(rt);
    if (!cam) return engine::Vec3(0);
    const float w = static_cast<float>(rt.screen().width),
                h = static_cast<float>(rt.screen().height);
    // Screen canvases place elements in pixels with y up; the camera's pixels run from the top.
    engine::Vec3 p = element.transform().position();
    engine::Vec3 origin, dir;
    cam->screenRay({p.x, h - p.y}, w, h, origin, dir);
    engine::Vec3 n = element.transform().forward();
    float denom = glm::dot(n, dir);
    // A ray almost parallel to the element's plane has no usable crossing, and dividing by this
    // value would blow up.
    if (std::abs(denom) < 1e-6f) return engine::Vec3(0);
    float t = glm::dot(n, p - origin) / denom;
    // A negative t puts the plane behind the ray's origin. With the origin at z = 0, dir = +z and
    // the plane at z = 5, t is 5; with the plane at z = -5 it is -5 and is rejected.
    if (t < 0) return engine::Vec3(0);
    return origin + dir * t;
}

engine::ui::Sprite GetSprite(const std::string& file) {
    auto texture = engine::Texture2D::load(file);
    if (!texture) return {};
    // The key drops folder and extension, so "ui/icon.png" and "shop/icon.png" both become "icon".
    std::string name = std::filesystem::path(file).stem().string();
    if (engine::Runtime* rt = engine::Runtime::current()) {
        rt->system<engine::RenderSystem>().textures().add(name, texture);
    }
    engine::ui::Sprite sprite;
    sprite.texture = name;
    sprite.rect = engine::ui::Box{
        {0, 0}, {static_cast<float>(texture->width()), static_cast<float>(texture->height())}};
    return sprite;
}

namespace {
void schedule(std::shared_ptr<CancellationSource> source, float duration,
              std::shared_ptr<std::function<void()>> action,
              std::shared_ptr<CallbackStatus> status) {
    engine::Runtime* rt = engine::Runtime::current();
    if (!rt) {
        *status = CallbackStatus::Faulted;
        return;
    }
    // Reached with a cancelled source either on the first call or when the action itself cancelled
    // it; both end as Completed, while a cancel during the wait ends as Cancelled below.
    if (source && source->IsCancellationRequested()) {
        *status = CallbackStatus::Completed;
        return;
    }
    // The cast drops any part of a millisecond: 0.0125 s becomes 12 ms, so 0.012 s.
    const float seconds = static_cast<float>(static_cast<int>(duration * 1000.0f)) / 1000.0f;
    rt->system<engine::TweenSystem>().delayedCall(seconds, [source, duration, action, status] {
        if (source && source->IsCancellationRequested()) {
            *status = CallbackStatus::Cancelled;
            return;
        }
        try {
            if (*action) (*action)();
        } catch (const std::exception& e) {
            engine::Log::exception(std::string("Callback stopped by an error: ") + e.what());
            *status = CallbackStatus::Faulted;
            return;
        }
        // Queued only after the action returns normally, so an action that throws is not called
        // again.
        schedule(source, duration, action, status);
    });
}
}  // namespace

CallbackTask Callback(std::shared_ptr<CancellationSource> source, float duration,
                      std::function<void()> action) {
    CallbackTask task;
    schedule(std::move(source), duration,
             std::make_shared<std::function<void()>>(std::move(action)), task.status);
    return task;
}

}  // namespace Tamsel::TamselExtensions

namespace Tamsel::TamselStringExtensions {

bool CopyToClipboard(const std::string& text) {
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0) return false;
    // SDL returns 0 on success. The text is passed as a C string, so it ends at the first embedded
    // null character.
    return SDL_SetClipboardText(text.c_str()) == 0;
}

}  // namespace Tamsel::TamselStringExtensions
