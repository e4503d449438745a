/*
 * Drives the game frame by frame and carries components through create, enable, start, disable and
 * destroy. frame() advances the clocks, then runPhase and runSlot follow the schedule to call
 * component hooks, service handlers, or the runtime's own destruction and scene loading. Starts,
 * deferred destruction and scene loads are queued and drained at set points, so a hook can ask for
 * them in the middle of a walk. The created_, live_, started_ and destroyed_ flags decide which
 * hook may run next.
 */
#include "engine/core/runtime.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"

namespace engine {

namespace {
Runtime* gCurrent = nullptr;
}

Runtime* Runtime::current() {
    return gCurrent;
}

Runtime::Runtime()
    : persistentScene_(std::make_unique<Scene>(*this, "DontDestroyOnLoad", -1)),
      activeScene_(std::make_unique<Scene>(*this, "Untitled", -1)) {
    gCurrent = this;
}

// Objects go first, while the systems that hear of each deactivation and destruction still exist.
// Systems then go one by one from the last created, so one that fetched an earlier system while
// being made can still use it.
Runtime::~Runtime() {
    tearingDown_ = true;
    tearDownScene(*activeScene_);
    tearDownScene(*persistentScene_);
    graveyard_.clear();
    activeScene_.reset();
    persistentScene_.reset();
    while (!systems_.empty()) systems_.pop_back();
    settings_.reset();
    if (gCurrent == this) gCurrent = nullptr;
}

void Runtime::addSlotHandler(Slot slot, std::string owner, std::function<void()> handler) {
    SlotHandler& h = slotHandlers_[static_cast<size_t>(slot)];
    const SlotInfo& info = slotInfo(slot);
    if (info.kind != SlotKind::Service || h.run) {
        // Two services in one slot would run in creation order again: refuse the second.
        Log::error("Slot \"" + std::string(info.name) + "\" cannot take " + owner + ": " +
                   (h.run ? "it belongs to " + h.owner : std::string("the runtime walks it")));
        return;
    }
    h.owner = std::move(owner);
    h.run = std::move(handler);
}

std::string Runtime::scheduleText() const {
    std::string out;
    for (const SlotInfo& info : kFrameSchedule) {
        const SlotHandler& h = slotHandlers_[static_cast<size_t>(info.slot)];
        std::string who = info.kind == SlotKind::Hooks     ? "components: " + std::string(info.what)
                          : info.kind == SlotKind::Runtime ? "runtime: " + std::string(info.what)
                          : h.run                          ? h.owner + ": " + std::string(info.what)
                                                           : "(empty): " + std::string(info.what);
        std::string line(phaseName(info.phase));
        // Pads to column 14, or one space past a longer name: a 6-letter phase gets 8 spaces, a
        // 14-letter one gets 1.
        line.resize(std::max<size_t>(line.size() + 1, 14), ' ');
        line += info.name;
        line.resize(std::max<size_t>(line.size() + 1, 40), ' ');
        out += line + who + "\n";
    }
    return out;
}

SceneObject* Runtime::createObject(std::string name, Transform* parent) {
    if (parent) return parent->object().scene().createObject(std::move(name), parent);
    return activeScene_->createObject(std::move(name));
}

SceneObject* Runtime::find(std::string_view name) const {
    if (SceneObject* o = activeScene_->find(name)) return o;
    return persistentScene_->find(name);
}

// ---------------------------------------------------------------- component lifecycle

Runtime::CreationBatch::CreationBatch(Runtime& r) : r_(r) {
    ++r_.batchDepth_;
}

Runtime::CreationBatch::~CreationBatch() {
    // Only the outermost batch drains the queue; a nested one leaves its components to the batch
    // around it.
    if (--r_.batchDepth_ > 0) return;
    // Creation hooks may add components, which are then created at once (depth is 0).
    std::vector<Handle<Component>> queue;
    // Swapped out first: a hook that opens a batch of its own then fills the empty member queue,
    // not the list in this loop.
    queue.swap(r_.batchQueue_);
    for (auto& h : queue) {
        if (Component* c = h.get()) r_.createComponent(*c);
    }
}

void Runtime::componentAttached(Component& c) {
    if (c.walkedHooks_ != 0) hookWalkStale();
    for (auto& s : systems_) s->onComponentAttached(c);
    if (batchDepth_ > 0) {
        batchQueue_.push_back(&c);
    } else {
        createComponent(c);
    }
}

void Runtime::createComponent(Component& c) {
    if (c.created_ || c.destroyed_) return;
    if (!c.object_->activeInHierarchy() || c.object_->isDestroyed()) return;  // on activation
    // Set before the hook, so a call back into this method from onCreate returns at the first test
    // instead of creating twice.
    c.created_ = true;
    callHook(c, Hook::Create, [&c] { c.onCreate(); });
    refreshLive(c);
}

// Compares what the component should be with live_ and fires a hook only on a difference, so
// repeated calls do nothing. live_ is switched before the hook, and looked at again after
// onEnable, which may have disabled the component.
void Runtime::refreshLive(Component& c) {
    bool shouldBeLive = c.created_ && !c.destroyed_ && c.enabled_ &&
                        c.object_->activeInHierarchy() && !c.object_->isDestroyed();
    if (shouldBeLive && !c.live_) {
        c.live_ = true;
        callHook(c, Hook::Enable, [&c] { c.onEnable(); });
        if (!c.started_ && c.live_) queueStart(c);
    } else if (!shouldBeLive && c.live_) {
        c.live_ = false;
        callHook(c, Hook::Disable, [&c] { c.onDisable(); });
        for (auto& s : systems_) s->onComponentDeactivated(c);
    }
}

void Runtime::queueStart(Component& c) {
    if (c.startQueued_) return;
    c.startQueued_ = true;
    startQueue_.push_back(&c);
}

// Starts can queue more starts, so the queue is swapped out until it stays empty. A component that
// is not live at its turn leaves the queue unstarted; started_ is still false, so refreshLive
// queues it again at its next enable.
void Runtime::flushStarts() {
    while (!startQueue_.empty()) {
        startScratch_.clear();
        startScratch_.swap(startQueue_);
        for (auto& h : startScratch_) {
            Component* c = h.get();
            if (!c) continue;
            c->startQueued_ = false;
            if (c->live_ && !c->started_) {
                c->started_ = true;
                callHook(*c, Hook::Start, [c] { c->onStart(); });
            }
        }
    }
}

// ---------------------------------------------------------------- destruction

void Runtime::destroy(SceneObject* o) {
    if (!o || o->destroyed_ || o->pendingDestroy_) return;
    o->pendingDestroy_ = true;
    destroyObjects_.push_back(o);
}

void Runtime::destroy(Component* c) {
    if (!c || c->destroyed_) return;
    // No pending flag here: a component asked for twice is queued twice, and the destroyed_ test
    // in destroyComponentNow stops the second.
    destroyComponents_.push_back(c);
}

void Runtime::destroyImmediate(SceneObject* o) {
    if (o) destroyObjectNow(*o);
}

void Runtime::destroyImmediate(Component* c) {
    // The component is dead at once but stays in its object's list until destroyPending erases it,
    // so a loop over that list is not disturbed.
    if (c) destroyComponentNow(c->object(), *c), compactComponents_.push_back(&c->object());
}

void Runtime::destroyComponentNow(SceneObject&, Component& c) {
    if (c.destroyed_) return;
    // The flag goes up first, which makes refreshLive below see a component that must not be live
    // and send onDisable before onDestroy. One that was never created gets neither hook, yet the
    // systems are still told.
    c.destroyed_ = true;
    // With its object destroyed the searches have heard already.
    if (!c.object_->destroyed_) c.object_->scene_->changed(c);
    // The hook walk holds only components with walked hooks, and must drop this one before
    // its memory goes.
    if (c.walkedHooks_ != 0) hookWalkStale();
    refreshLive(c);
    if (c.created_) callHook(c, Hook::Destroy, [&c] { c.onDestroy(); });
    for (auto& s : systems_) s->onComponentDestroyed(c);
    c.invalidateHandles();
}

void Runtime::destroyObjectNow(SceneObject& o) {
    if (o.destroyed_) return;
    // Children first, so a parent's destroy hook still sees a consistent (empty) subtree.
    std::vector<Transform*> children = o.transform_.children();
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        destroyObjectNow((*it)->object());
    }
    o.destroyed_ = true;
    o.scene_->changed(o);
    for (size_t i = o.components_.size(); i-- > 0;) destroyComponentNow(o, *o.components_[i]);
    o.invalidateHandles();
    o.transform_.detachFromParent();
    if (auto owned = o.scene_->release(&o)) freeLater(std::move(owned));
}

void Runtime::freeLater(std::unique_ptr<SceneObject> o) {
    // Memory is kept until the end of the frame: the caller may still be inside a hook of
    // the object being destroyed.
    graveyard_.push_back(std::move(o));
}

// Takes the object and then its descendants across one by one, since each scene owns its objects
// in a flat list. The walk list goes stale because it puts persistent components before active
// ones.
void Runtime::moveToScene(SceneObject& root, Scene& target) {
    if (&root.scene() == &target) return;
    hookWalkStale();
    if (auto owned = root.scene_->release(&root)) target.adopt(std::move(owned));
    for (Transform* c : root.transform_.children()) moveToScene(c->object(), target);
}

// ---------------------------------------------------------------- scenes

void Runtime::loadScene(int buildIndex) {
    // The last request before the load slot wins. A negative index means none, so reloading the
    // starting scene, whose index is -1, does nothing.
    pendingSceneLoad_ = buildIndex;
}

void Runtime::loadSceneNow(int buildIndex) {
    if (walkDepth_ > 0) {
        loadScene(buildIndex);  // never tear a scene down under a running hook
        return;
    }
    performSceneLoad(buildIndex);
}

void Runtime::tearDownScene(Scene& scene) {
    scene.searches_.setKeeping(false);
    for (auto& s : systems_) s->onSceneUnloading(scene);
    for (SceneObject* o : scene.rootObjects()) destroyObjectNow(*o);
    scene.compact();
}

void Runtime::performSceneLoad(int buildIndex) {
    if (buildIndex < 0 || buildIndex >= static_cast<int>(buildList_.size())) {
        Log::error("Scene build index " + std::to_string(buildIndex) +
                   " is not in the build list (" + std::to_string(buildList_.size()) + " scenes)");
        return;
    }
    tearDownScene(*activeScene_);
    // The walk list holds raw pointers into objects that graveyard_.clear() is about to free, so
    // it is marked for rebuilding.
    hookWalkStale();
    destroyObjects_.clear();
    destroyComponents_.clear();
    graveyard_.clear();
    const SceneEntry& entry = buildList_[static_cast<size_t>(buildIndex)];
    activeScene_ = std::make_unique<Scene>(*this, entry.name, buildIndex);
    {
        CreationBatch batch(*this);
        if (entry.builder) {
            entry.builder(*activeScene_);
        } else if (sceneLoader_) {
            sceneLoader_(*activeScene_, entry.path);
        } else {
            Log::error("No scene loader installed for \"" + entry.path + "\"");
        }
    }
    ++sceneLoadCount_;
    flushStarts();
}

// ---------------------------------------------------------------- frames

void Runtime::runPhase(Phase phase) {
    for (const SlotInfo& info : kFrameSchedule) {
        if (info.phase == phase) runSlot(info.slot);
    }
}

void Runtime::runSlot(Slot slot) {
    switch (slot) {
        case Slot::StepHooks:
            walkHooks(slot, kWalksPhysicsStep, Hook::PhysicsStep,
                      [](Component& c) { c.onPhysicsStep(); });
            return;
        case Slot::FrameHooks:
            walkHooks(slot, kWalksUpdate, Hook::Update, [](Component& c) { c.onUpdate(); });
            return;
        case Slot::AfterUpdateHooks:
            walkHooks(slot, kWalksAfterUpdate, Hook::AfterUpdate,
                      [](Component& c) { c.onAfterUpdate(); });
            return;
        case Slot::Destruction:
            destroyPending();
            return;
        case Slot::SceneLoads:
            loadPendingScene();
            return;
        default:
            break;
    }
    const SlotHandler& h = slotHandlers_[static_cast<size_t>(slot)];
    if (!h.run) return;
    FrameProfile::Scope scope(profile_, slot);
    h.run();
}

namespace {
// Restores the walk depth however the walk ends.
struct WalkDepth {
    explicit WalkDepth(int& depth) : depth_(depth) { ++depth_; }
    ~WalkDepth() { --depth_; }
    WalkDepth(const WalkDepth&) = delete;
    WalkDepth& operator=(const WalkDepth&) = delete;
    int& depth_;
};
}  // namespace

void Runtime::refreshHookWalk() {
    hookWalk_.clear();
    for (Scene* scene : {persistentScene_.get(), activeScene_.get()}) {
        for (const auto& o : scene->objects_) {
            if (!o || o->destroyed_) continue;
            for (const auto& c : o->components_) {
                if (!c->destroyed_ && c->walkedHooks_ != 0) hookWalk_.push_back(c.get());
            }
        }
    }
    hookWalkStale_ = false;
}

template <class Call>
void Runtime::walkHooks(Slot slot, uint8_t walked, Hook hook, Call call) {
    FrameProfile::Scope scope(profile_, slot);
    // The list is rebuilt only between walks; what a hook adds is not started yet, and what
    // it destroys stays in memory until the end of the frame.
    if (hookWalkStale_ && walkDepth_ == 0) refreshHookWalk();
    WalkDepth depth(walkDepth_);
    for (size_t i = 0; i < hookWalk_.size(); ++i) {
        Component* c = hookWalk_[i];
        // Tested at each component's turn, so one that a hook disabled or destroyed earlier in
        // this walk is passed over.
        if (!(c->walkedHooks_ & walked) || !c->live_ || !c->started_) continue;
        callHook(*c, hook, [&] { call(*c); });
    }
}

// Hooks read the fixed step as deltaTime during a step; frame() puts its own value back
// afterwards. Starts run first, so a component made in the previous step can take part in this
// one.
void Runtime::physicsStep() {
    time_.inPhysicsStep = true;
    time_.deltaTime = time_.fixedDeltaTime;
    time_.fixedTime += time_.fixedDeltaTime;
    flushStarts();
    runPhase(Phase::PhysicsStep);
    time_.inPhysicsStep = false;
}

void Runtime::frame(float realDeltaTime) {
    gCurrent = this;
    auto whole = FrameProfile::Scope::other(profile_);
    profile_.frameBegun();
    realDeltaTime = std::max(0.0f, realDeltaTime);
    // The cap comes before the scale, and the unscaled clock ignores both: with a cap of 0.1 and a
    // scale of 2, a 0.5 s frame gives dt 0.2 and moves unscaledTime by 0.5.
    float dt = std::min(realDeltaTime, time_.maximumDeltaTime) * time_.timeScale;
    time_.unscaledDeltaTime = realDeltaTime;
    time_.unscaledTime += realDeltaTime;
    time_.deltaTime = dt;
    time_.time += dt;
    ++time_.frameCount;

    flushStarts();
    runPhase(Phase::Input);

    // Fixed steps: a small tolerance keeps 0.02 s frames from losing a step to rounding.
    physicsAccumulator_ += dt;
    const double step = time_.fixedDeltaTime;
    if (step > 0) {
        // Time short of a step is carried over: with a step of 0.02, a 0.05 s frame runs two steps
        // and keeps 0.01, and the next such frame runs three.
        while (physicsAccumulator_ + 1e-7 >= step) {
            physicsAccumulator_ -= step;
            physicsStep();
        }
        physicsAccumulator_ = std::max(0.0, physicsAccumulator_);
    }
    time_.deltaTime = dt;

    // A second flush, so what the input phase and the physics steps created is started before its
    // first update.
    flushStarts();
    runPhase(Phase::Update);
    runPhase(Phase::Animation);
    runPhase(Phase::AfterUpdate);
    runPhase(Phase::Draw);
    runPhase(Phase::EndOfFrame);
}

void Runtime::setApplicationPaused(bool paused) {
    if (paused == applicationPaused_) return;
    applicationPaused_ = paused;
    walkHooks(Slot::FrameHooks, kWalksApplicationPause, Hook::ApplicationPause,
              [paused](Component& c) { c.onApplicationPause(paused); });
}

void Runtime::runFrames(int count, float frameTime) {
    for (int i = 0; i < count; ++i) frame(frameTime);
}

void Runtime::runSeconds(float seconds, float frameTime) {
    // Rounds up to whole frames, less a small tolerance: a quotient of 2.5 gives 3 frames, while
    // 2.0000002 gives 2. frameTime must be above 0.
    int frames = static_cast<int>(std::ceil(seconds / frameTime - 1e-6));
    runFrames(frames, frameTime);
}

void Runtime::loadPendingScene() {
    if (pendingSceneLoad_ < 0) return;
    FrameProfile::Scope scope(profile_, Slot::SceneLoads);
    int index = pendingSceneLoad_;
    // Cleared before the load, so a request made by a hook during it is kept for the next time
    // this slot runs.
    pendingSceneLoad_ = -1;
    performSceneLoad(index);
}

void Runtime::destroyPending() {
    FrameProfile::Scope scope(profile_, Slot::Destruction);
    // Deferred destruction; destroying may queue more (children's hooks), so loop.
    while (!destroyObjects_.empty() || !destroyComponents_.empty()) {
        // The list is taken out before the loop, so hooks may append to the member meanwhile and
        // another pass picks that up.
        auto objects = std::move(destroyObjects_);
        destroyObjects_.clear();
        for (auto& h : objects) {
            if (SceneObject* o = h.get()) destroyObjectNow(*o);
        }
        auto comps = std::move(destroyComponents_);
        destroyComponents_.clear();
        for (auto& h : comps) {
            if (Component* c = h.get()) {
                compactComponents_.push_back(&c->object());
                destroyComponentNow(c->object(), *c);
            }
        }
    }
    // Dead components leave their objects only now, after the hooks above have run; destroying
    // them already marked the walk list stale.
    for (auto& h : compactComponents_) {
        if (SceneObject* o = h.get()) {
            auto& v = o->components_;
            v.erase(std::remove_if(v.begin(), v.end(), [](auto& c) { return c->destroyed_; }),
                    v.end());
        }
    }
    compactComponents_.clear();
    activeScene_->compact();
    persistentScene_->compact();
    graveyard_.clear();
}

}  // namespace engine
