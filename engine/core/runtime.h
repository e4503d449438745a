#pragma once
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/component_hooks.h"
#include "engine/core/frame_profile.h"
#include "engine/core/frame_schedule.h"
#include "engine/core/scene.h"
#include "engine/core/screen.h"
#include "engine/core/time.h"

namespace engine {

class SettingsStore;

// An engine service that lives as long as the runtime (physics world, routines, tweens...).
class System {
  public:
    virtual ~System() = default;
    // The active scene is about to be torn down (its objects are still alive).
    virtual void onSceneUnloading(Scene&) {}
    // A component joined an object (it is in the object's list, not yet created).
    virtual void onComponentAttached(Component&) {}
    // A component stopped being live (disabled, its object deactivated, or destroyed).
    virtual void onComponentDeactivated(Component&) {}
    virtual void onComponentDestroyed(Component&) {}
};

// One entry of the scene build list: a data file for the installed loader, or a builder
// function (tests and generated scenes).
struct SceneEntry {
    std::string name;
    std::string path;
    std::function<void(Scene&)> builder;
};
using SceneLoader = std::function<void(Scene&, const std::string& path)>;

// The engine: scenes, time, the frame loop and the services. One per game (tests make one
// per case).
class Runtime {
  public:
    Runtime();
    ~Runtime();
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;

    // The runtime being constructed or run most recently; statics such as singletons use it
    // to reach the scene they live in.
    static Runtime* current();

    // --- Services
    template <class S>
    S& system() {
        auto it = systemIndex_.find(typeid(S));
        if (it != systemIndex_.end()) return static_cast<S&>(*systems_[it->second]);
        auto s = std::make_unique<S>(*this);
        S& ref = *s;
        systemIndex_[typeid(S)] = systems_.size();
        systems_.push_back(std::move(s));
        return ref;
    }
    template <class S>
    S* findSystem() {
        auto it = systemIndex_.find(typeid(S));
        return it == systemIndex_.end() ? nullptr : static_cast<S*>(systems_[it->second].get());
    }
    // Runs the handler in its slot of the frame schedule. A slot holds one service's handler;
    // the owner names it in the printed schedule.
    void addSlotHandler(Slot slot, std::string owner, std::function<void()> handler);
    // The frame schedule with the owner of each slot, one line per slot.
    std::string scheduleText() const;

    Time& time() { return time_; }
    const Time& time() const { return time_; }
    ScreenSettings& screen() { return screen_; }
    QualitySettings& quality() { return quality_; }
    // Wall time per phase and hook kind; off unless switched on.
    FrameProfile& profile() { return profile_; }
    // The persistent key-value store, opened on first use at its default path.
    SettingsStore& settings();
    // Whether a store is open yet (settings() opens the default one on first use).
    bool hasSettingsStore() const { return settings_ != nullptr; }
    void setSettingsStore(std::shared_ptr<SettingsStore> store);

    // --- Scenes
    // Moves whenever the shape of the scenes changes (objects, components, whether they are
    // live, parents, sibling order): caches of that shape are current while it stays put.
    uint64_t structureVersion() const { return structureVersion_; }
    void structureChanged() { ++structureVersion_; }
    Scene& activeScene() { return *activeScene_; }
    Scene& persistentScene() { return *persistentScene_; }
    SceneObject* createObject(std::string name, Transform* parent = nullptr);
    SceneObject* find(std::string_view name) const;  // active scene, then persistent objects
    template <class T>
    T* findFirst() const {
        if (T* t = activeScene_->findFirst<T>()) return t;
        return persistentScene_->findFirst<T>();
    }
    template <class T>
    std::vector<T*> findAll(bool includeInactive = false) const {
        std::vector<T*> out;
        findAll(out, includeInactive);
        return out;
    }
    // The same, appended to `out` (frame code keeps one list and refills it).
    template <class T>
    void findAll(std::vector<T*>& out, bool includeInactive = false) const {
        persistentScene_->findAll(out, includeInactive);
        activeScene_->findAll(out, includeInactive);
    }
    // The first component of a type on an active object, in findAll's order, that `pred`
    // accepts; `pred` must only read, and search nothing itself.
    template <class T, class Pred>
    T* findWhere(Pred pred) const {
        if (T* t = persistentScene_->findWhere<T>(pred)) return t;
        return activeScene_->findWhere<T>(pred);
    }

    void setBuildList(std::vector<SceneEntry> list) { buildList_ = std::move(list); }
    const std::vector<SceneEntry>& buildList() const { return buildList_; }
    void setSceneLoader(SceneLoader loader) { sceneLoader_ = std::move(loader); }
    // Requests take effect at the end of the current frame.
    void loadScene(int buildIndex);
    void reloadActiveScene() { loadScene(activeScene_->buildIndex()); }
    // Immediate form, for boot and tests outside a frame.
    void loadSceneNow(int buildIndex);
    int sceneLoadCount() const { return sceneLoadCount_; }

    // --- Lifetime
    void destroy(SceneObject* object);  // at the end of the frame
    void destroy(Component* component);
    void destroyImmediate(SceneObject* object);
    void destroyImmediate(Component* component);

    // While a batch is open, new components are created only when it closes, all of them
    // before any starts: scene loads and template instantiation use it.
    class CreationBatch {
      public:
        explicit CreationBatch(Runtime& r);
        ~CreationBatch();

      private:
        Runtime& r_;
    };

    // --- Frames
    // Runs one frame with the given real frame time (headless: deterministic).
    void frame(float realDeltaTime);
    void runFrames(int count, float frameTime);
    void runSeconds(float seconds, float frameTime);
    // The platform paused or resumed the application; live components hear of it.
    void setApplicationPaused(bool paused);
    bool applicationPaused() const { return applicationPaused_; }
    // Runs the starts that are due (normally done by the frame).
    void flushStarts();

  private:
    friend class SceneObject;
    friend class Component;
    friend class Scene;

    void runPhase(Phase phase);
    void runSlot(Slot slot);
    void physicsStep();
    template <class Call>
    void walkHooks(Slot slot, uint8_t walked, Hook hook, Call call);
    void refreshHookWalk();
    void hookWalkStale() { hookWalkStale_ = true; }
    void destroyPending();
    void loadPendingScene();
    void performSceneLoad(int buildIndex);
    void tearDownScene(Scene& scene);

    // Component lifecycle, driven by objects and flags.
    void componentAttached(Component& c);
    void refreshLive(Component& c);
    void createComponent(Component& c);
    void queueStart(Component& c);
    void destroyComponentNow(SceneObject& owner, Component& c);
    void destroyObjectNow(SceneObject& o);
    void freeLater(std::unique_ptr<SceneObject> o);
    void moveToScene(SceneObject& root, Scene& target);

    Time time_;
    ScreenSettings screen_;
    QualitySettings quality_;
    FrameProfile profile_;
    std::shared_ptr<SettingsStore> settings_;
    std::unique_ptr<Scene> persistentScene_;
    std::unique_ptr<Scene> activeScene_;
    std::vector<SceneEntry> buildList_;
    SceneLoader sceneLoader_;
    int pendingSceneLoad_ = -1;
    int sceneLoadCount_ = 0;

    std::vector<std::unique_ptr<System>> systems_;
    std::unordered_map<std::type_index, size_t> systemIndex_;
    struct SlotHandler {
        std::string owner;
        std::function<void()> run;
    };
    std::array<SlotHandler, kSlotCount> slotHandlers_;
    // Components whose class overrides at least one walked hook, in walk order (persistent
    // scene first, then the active one; objects and components in their order).
    std::vector<Component*> hookWalk_;
    bool hookWalkStale_ = true;
    uint64_t structureVersion_ = 1;

    int batchDepth_ = 0;
    std::vector<Handle<Component>> batchQueue_;
    std::vector<Handle<Component>> startQueue_;
    std::vector<Handle<SceneObject>> destroyObjects_;
    std::vector<Handle<Component>> destroyComponents_;
    std::vector<std::unique_ptr<SceneObject>> graveyard_;
    std::vector<Handle<SceneObject>> compactComponents_;
    std::vector<Handle<Component>> startScratch_;
    double physicsAccumulator_ = 0;
    int walkDepth_ = 0;
    bool tearingDown_ = false;
    bool applicationPaused_ = false;
};

}  // namespace engine
