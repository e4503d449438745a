/*
 * Opens an SDL window with an OpenGL context and gives the render system a backend that draws into
 * it. create() goes from video init through attributes, window, context and GL functions to the
 * backend, as each step needs the ones before it. When a step fails, the members set so far tell
 * the destructor what to release, in reverse order. Later, refreshSize() carries the drawable size
 * to the screen settings and the backend, and applyScreenSettings() acts only on values that
 * differ from the last applied ones.
 */
#include "engine/window/window.h"

#include "engine/core/app_identity.h"
#include "engine/core/log.h"
#include "engine/render/gl/gl_api.h"
#include "engine/render/gl/gl_render_backend.h"
#include "engine/render/render_system.h"

namespace engine {

namespace {

// OpenGL 3.3 core on the desktop; in the browser OpenGL ES 3.0, which is WebGL 2.
void askForContext() {
#ifdef __EMSCRIPTEN__
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
#else
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
#endif
}

// The desktop's GL functions come through GLEW; the browser's are linked in.
bool loadGlFunctions(std::string& error) {
#ifdef __EMSCRIPTEN__
    (void)error;
#else
    // Has GLEW look up entry points even where the driver's extension list does not name them,
    // which a core context can need.
    glewExperimental = GL_TRUE;
    GLenum glew = glewInit();
    // GLEW built for GLX also reports a missing GLX display under EGL (the offscreen driver);
    // the GL functions themselves are loaded by then.
    if (glew != GLEW_OK && glew != GLEW_ERROR_NO_GLX_DISPLAY) {
        error = std::string("GLEW: ") + reinterpret_cast<const char*>(glewGetErrorString(glew));
        return false;
    }
#endif
    return true;
}

bool initVideo(bool allowOffscreenFallback, std::string& error) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) return true;
    // Copied before the second attempt, which can overwrite SDL's message, so a double failure
    // reports both reasons.
    error = SDL_GetError();
    if (!allowOffscreenFallback) return false;
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) return true;
    error += std::string("; offscreen driver: ") + SDL_GetError();
    return false;
}

}  // namespace

std::unique_ptr<Window> Window::open(Runtime& rt, const WindowOptions& options,
                                     std::string* error) {
    // The constructor is private, so make_unique cannot reach it. When create() fails, leaving
    // this function destroys the window and with it whatever was already opened.
    std::unique_ptr<Window> w(new Window(rt));
    std::string reason;
    if (!w->create(options, reason)) {
        Log::error("Cannot open the game window: " + reason);
        if (error) *error = reason;
        return nullptr;
    }
    return w;
}

bool Window::create(const WindowOptions& options, std::string& error) {
    if (!initVideo(options.hidden, error)) {
        error = "video init failed: " + error;
        return false;
    }
    // Set only after success, so that the destructor's quit matches an init; SDL counts these per
    // subsystem.
    videoInitialised_ = true;
    driver_ = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";

    // SDL reads these attributes while it makes the window and the context, so they have to be set
    // before both.
    askForContext();
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);

    Uint32 flags = SDL_WINDOW_OPENGL;
    flags |= options.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
    if (options.resizable) flags |= SDL_WINDOW_RESIZABLE;
    if (options.highDpi) flags |= SDL_WINDOW_ALLOW_HIGHDPI;
    const ScreenSettings& s = rt_.screen();
    const std::string& title = options.title.empty() ? appIdentity().title : options.title;
    window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                               std::max(1, s.width), std::max(1, s.height), flags);
    if (!window_) {
        error = std::string("window: ") + SDL_GetError();
        return false;
    }
    context_ = SDL_GL_CreateContext(window_);
    if (!context_) {
        error = std::string("OpenGL context: ") + SDL_GetError();
        return false;
    }
    SDL_GL_MakeCurrent(window_, context_);

    if (!loadGlFunctions(error)) return false;
    // Loading the functions can leave a GL error behind; emptying the queue keeps later checks
    // from blaming the wrong call.
    while (glGetError() != GL_NO_ERROR) {
    }
    const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    const char* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    glDescription_ = std::string(version ? version : "?") + " on " + (renderer ? renderer : "?");

    auto backend = GlRenderBackend::create(drawableSize());
    if (!backend) {
        error = "the OpenGL renderer could not start (" + glDescription_ + ")";
        return false;
    }
    // Ownership moves to the render system on the next line; the raw pointer stays behind for size
    // changes and for the destructor's test.
    backend_ = backend.get();
    rt_.system<RenderSystem>().setBackend(std::move(backend));
    // On a high-DPI screen, a window asked for at 800 by 600 may have 1600 by 1200 pixels. From
    // here on the screen settings hold the pixel size, not the size that was asked for.
    refreshSize();
    applyScreenSettings();
    Log::info("Window open: " + driver_ + ", OpenGL " + glDescription_);
    return true;
}

Window::~Window() {
    // The backend's GL objects need the context: drop it first.
    if (backend_) {
        if (RenderSystem* rs = rt_.findSystem<RenderSystem>()) rs->setBackend(nullptr);
    }
    if (context_) SDL_GL_DeleteContext(context_);
    if (window_) SDL_DestroyWindow(window_);
    if (videoInitialised_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

glm::ivec2 Window::size() const {
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    return {w, h};
}

glm::ivec2 Window::drawableSize() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    // Never below 1 by 1, so callers can divide by it.
    return glm::max(glm::ivec2(w, h), glm::ivec2(1));
}

Vec2 Window::pixelsPerUnit() const {
    glm::ivec2 s = glm::max(size(), glm::ivec2(1));
    // 1600 drawable pixels over 800 units give 2.
    return Vec2(drawableSize()) / Vec2(s);
}

void Window::refreshSize() {
    glm::ivec2 d = drawableSize();
    rt_.screen().width = d.x;
    rt_.screen().height = d.y;
    if (backend_) backend_->setScreenSize(d);
}

void Window::applyScreenSettings() {
    // The platform may blank the screen unless the game asks it never to sleep.
    if (rt_.screen().sleepTimeout != appliedSleep_) {
        appliedSleep_ = rt_.screen().sleepTimeout;
        if (appliedSleep_ == ScreenSettings::kNeverSleep) {
            SDL_DisableScreenSaver();
        } else {
            SDL_EnableScreenSaver();
        }
    }
    // Negative counts are taken as 0, which also keeps SDL's -1, adaptive sync, from being asked
    // for. The result can't equal the starting -100 of appliedVSync_, so the first call always
    // gets past the test below.
    int vsync = std::max(0, rt_.screen().vSyncCount);
    if (vsync == appliedVSync_) return;
    // Recorded before the attempt, so a refused count is not tried and warned about again on every
    // call.
    appliedVSync_ = vsync;
    vsyncActive_ = false;
    if (SDL_GL_SetSwapInterval(vsync) == 0) {
        // A granted interval of 0 is a success too, but presenting then does not wait.
        vsyncActive_ = vsync > 0;
        return;
    }
    // Intervals above one are not everywhere; waiting for every blank is the next best.
    if (vsync > 1 && SDL_GL_SetSwapInterval(1) == 0) {
        vsyncActive_ = true;
        return;
    }
    if (vsync > 0) Log::warning(std::string("Vertical sync is not available: ") + SDL_GetError());
}

void Window::present() {
    SDL_GL_SwapWindow(window_);
}

}  // namespace engine
