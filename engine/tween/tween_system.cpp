#include "engine/tween/tween_system.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// Frame times add up in floats: a 0.5 s tween must end on its 25th frame of 0.02 s.
constexpr double kTimeTolerance = 1e-5;

}  // namespace

TweenSystem::TweenSystem(Runtime& runtime) : runtime_(runtime) {
    runtime.addSlotHandler(Slot::Tweens, "TweenSystem", [this] { update(); });
}

TweenSystem::~TweenSystem() {
    // Handles read inactive before the callbacks (and whatever they captured) are released
    // without being called.
    invalidateHandles();
    ++depth_;
    records_.clear();
}

// ---------------------------------------------------------------- making tweens

TweenHandle TweenSystem::start(std::unique_ptr<TweenTrack> track, float duration,
                               TweenTarget owner) {
    uint32_t index;
    if (!freeSlots_.empty()) {
        index = freeSlots_.back();
        freeSlots_.pop_back();
    } else {
        index = static_cast<uint32_t>(records_.size());
        records_.emplace_back();
    }
    Record& r = records_[index];
    r.state = Record::State::Active;
    r.ease = defaultEase;
    r.duration = std::max(0.0f, duration);
    r.target = owner;
    r.guard = owner;
    r.track = std::move(track);
    active_.push_back(index);
    return TweenHandle(this, index, r.generation);
}

TweenHandle TweenSystem::rotateTo(EulerTrack::Getter get, EulerTrack::Setter set, Vec3 endDegrees,
                                  float duration, TweenTarget owner) {
    return start(std::make_unique<EulerTrack>(std::move(get), std::move(set), endDegrees), duration,
                 owner);
}

TweenHandle TweenSystem::delayedCall(float delay, std::function<void()> call, TweenTarget owner) {
    return start(nullptr, delay, owner).onComplete(std::move(call));
}

TweenSystem::Record* TweenSystem::find(uint32_t index, uint32_t generation) {
    if (index >= records_.size()) return nullptr;
    Record& r = records_[index];
    return r.generation == generation && r.state == Record::State::Active ? &r : nullptr;
}

// ---------------------------------------------------------------- updating

void TweenSystem::update() {
    const Time& t = runtime_.time();
    ++depth_;
    // Tweens made by callbacks during this pass get their first update next frame.
    const size_t count = active_.size();
    for (size_t i = 0; i < count; ++i) {
        Record& r = records_[active_[i]];
        if (r.state == Record::State::Active) advance(r, t.deltaTime, t.unscaledDeltaTime);
    }
    --depth_;
    compactIfIdle();
}

void TweenSystem::advance(Record& r, float scaledDelta, float realDelta) {
    if (!targetsAlive(r)) {
        r.state = Record::State::Dead;
        dirty_ = true;
        return;
    }
    float delta = r.unscaled ? realDelta : scaledDelta;

    // The delay comes once, before the first cycle; time left over goes into the tween.
    if (r.waited < r.delay) {
        r.waited += delta;
        if (r.waited + kTimeTolerance < r.delay) return;
        delta = std::max(0.0f, r.waited - r.delay);
        r.waited = r.delay;
    }
    if (!r.begun) {
        r.begun = true;
        if (r.track) r.track->begin();
    }

    r.elapsed += delta;
    const bool done = advanceCycles(r);
    applyAt(r, done ? 1.0f : static_cast<float>(r.elapsed / r.duration));
    if (r.state != Record::State::Active) return;  // killed by its own setter
    if (r.onUpdate) {
        // Held aside while it runs: the callback may replace itself through its handle.
        auto call = std::move(r.onUpdate);
        r.onUpdate = nullptr;
        call();
        if (!r.onUpdate) r.onUpdate = std::move(call);
    }
    if (done && r.state == Record::State::Active) {
        r.state = Record::State::Dead;
        dirty_ = true;
        if (r.onComplete) r.onComplete();
    }
}

// Moves on to the cycle the elapsed time has reached; true once the last one has ended.
bool TweenSystem::advanceCycles(Record& r) {
    const int64_t last = r.loops < 0 ? -1 : std::max(r.loops, 1) - 1;
    if (r.duration <= 0) {
        if (last >= 0) r.loop = last;
        return true;  // a zero-length tween ends at its first update, looping or not
    }
    const double cycles = std::floor((r.elapsed + kTimeTolerance) / r.duration);
    if (cycles < 1) return false;
    if (last >= 0 && r.loop + static_cast<int64_t>(cycles) > last) {
        r.loop = last;
        r.elapsed = r.duration;
        return true;
    }
    r.loop += static_cast<int64_t>(cycles);
    r.elapsed = std::max(0.0, r.elapsed - cycles * r.duration);
    return false;
}

void TweenSystem::applyAt(Record& r, float position) {
    if (!r.track) return;
    const bool backwards = r.loopType == LoopType::Yoyo && r.loop % 2 == 1;
    const float p = backwards ? 1 - position : position;
    const float eased =
        r.curve ? r.curve->evaluate(p * r.curve->duration()) : evaluateEase(r.ease, p);
    r.track->apply(eased);
}

// ---------------------------------------------------------------- killing

void TweenSystem::kill(Record& r, bool complete) {
    if (r.state != Record::State::Active) return;
    r.state = Record::State::Dead;
    dirty_ = true;
    if (!complete || !targetsAlive(r)) return;

    // Completing: the value jumps to where the last cycle ends (for an endless tween, the
    // current one), then the callbacks run as after a final update.
    ++depth_;
    if (!r.begun) {
        r.begun = true;
        if (r.track) r.track->begin();
    }
    if (r.loops >= 0) r.loop = std::max(r.loops, 1) - 1;
    applyAt(r, 1.0f);
    if (r.onUpdate) r.onUpdate();
    if (r.onComplete) r.onComplete();
    --depth_;
}

int TweenSystem::killTarget(const TweenTarget& target, bool complete) {
    if (target.empty()) return 0;
    int killed = 0;
    ++depth_;
    // Only the tweens alive now: completions may start new ones, which stay.
    const size_t count = active_.size();
    for (size_t i = 0; i < count; ++i) {
        Record& r = records_[active_[i]];
        if (r.state == Record::State::Active && r.target == target) {
            kill(r, complete);
            ++killed;
        }
    }
    --depth_;
    compactIfIdle();
    return killed;
}

int TweenSystem::killAll(bool complete) {
    int killed = 0;
    ++depth_;
    const size_t count = active_.size();
    for (size_t i = 0; i < count; ++i) {
        Record& r = records_[active_[i]];
        if (r.state == Record::State::Active) {
            kill(r, complete);
            ++killed;
        }
    }
    --depth_;
    compactIfIdle();
    return killed;
}

size_t TweenSystem::liveCount() {
    size_t live = 0;
    for (uint32_t index : active_) {
        Record& r = records_[index];
        if (r.state != Record::State::Active) continue;
        if (targetsAlive(r)) {
            ++live;
        } else {
            r.state = Record::State::Dead;
            dirty_ = true;
        }
    }
    compactIfIdle();
    return live;
}

// Frees the slots of ended tweens. Never while a tween or callback runs: the record (and
// the callback being executed) would be destroyed under it.
void TweenSystem::compactIfIdle() {
    if (depth_ > 0 || !dirty_) return;
    dirty_ = false;
    ended_.clear();
    std::erase_if(active_, [&](uint32_t index) {
        if (records_[index].state == Record::State::Active) return false;
        ended_.push_back(index);
        return true;
    });
    // Releasing callbacks runs their captures' destructors, which may use the system.
    ++depth_;
    for (uint32_t index : ended_) {
        Record& r = records_[index];
        const uint32_t generation = r.generation + 1 == 0 ? 1 : r.generation + 1;
        r = Record{};
        r.generation = generation;
    }
    --depth_;
    freeSlots_.insert(freeSlots_.end(), ended_.begin(), ended_.end());
    if (dirty_) compactIfIdle();
}

}  // namespace engine
