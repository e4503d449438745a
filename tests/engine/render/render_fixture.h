#pragma once
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "engine/camera/camera.h"
#include "engine/core/runtime.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_system.h"
#include "engine/window/window.h"

namespace rendertest {

using namespace engine;

inline MaterialRef material(Color c, ShaderKind shader = ShaderKind::Lit) {
    return std::make_shared<Material>("test", shader, c);
}

// A runtime with a main camera at `eye` looking at `target`, and helpers to place shapes.
struct RenderScene {
    Runtime rt;
    Camera* camera = nullptr;

    explicit RenderScene(int width = 320, int height = 240, Vec3 eye = {0, 4, -8},
                         Vec3 target = {0, 0.5f, 0}) {
        rt.screen().width = width;
        rt.screen().height = height;
        SceneObject* c = rt.createObject("Main Camera");
        c->setTag("MainCamera");
        camera = c->addComponent<Camera>();
        c->transform().setPosition(eye);
        c->transform().lookAt(target);
        rt.system<RenderSystem>()
            .countHeadlessDraws();  // draws (and counts) from the first frame on
    }

    RenderSystem& render() { return rt.system<RenderSystem>(); }

    SceneObject* shape(const std::string& name, PrimitiveType type, Vec3 position, Vec3 scale,
                       MaterialRef m) {
        SceneObject* o = rt.createObject(name);
        o->transform().setPosition(position);
        o->transform().setLocalScale(scale);
        addPrimitiveRenderer(*o, type, std::move(m));
        return o;
    }

    // Where a world point lands on the screen, in whole pixels from the top-left.
    glm::ivec2 pixelOf(Vec3 world) {
        Vec2 p;
        camera->worldToScreen(world, float(rt.screen().width), float(rt.screen().height), p);
        return {int(p.x), int(p.y)};
    }
};

// Keeps SDL's video and GL library loaded for the whole test run, so the driver is not
// reloaded for every window (and its allocations stay attributable for the leak checker).
inline void keepVideoLoaded() {
    static const bool loaded = [] {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        return SDL_InitSubSystem(SDL_INIT_VIDEO) == 0 && SDL_GL_LoadLibrary(nullptr) == 0;
    }();
    (void)loaded;
}

// A scene drawn through OpenGL in a hidden window. Skips only when no GL context can be made
// at all; SDL's offscreen driver (EGL on Mesa) is used when no video driver is chosen.
class GlSceneTest : public ::testing::Test {
  protected:
    void SetUp() override {
        keepVideoLoaded();
        scene = std::make_unique<RenderScene>();
        std::string error;
        WindowOptions options;
        options.hidden = true;
        window = Window::open(scene->rt, options, &error);
        if (!window) GTEST_SKIP() << "no OpenGL 3.3 context can be created here: " << error;
    }
    void TearDown() override {
        window.reset();  // before the runtime that owns the backend
        scene.reset();
    }

    Image drawFrame() {
        scene->rt.frame(1.0f / 60);
        return scene->render().readPixels();
    }

    std::unique_ptr<RenderScene> scene;
    std::unique_ptr<Window> window;
};

// Colour distance, 0..sqrt(3).
inline float distance(Color a, Color b) {
    return glm::length(Vec3(a) - Vec3(b));
}

}  // namespace rendertest
