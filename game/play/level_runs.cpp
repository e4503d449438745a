#include "game/play/level_runs.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>

#include "engine/assets/assets.h"
#include "engine/assets/object_template.h"
#include "engine/core/log.h"
#include "engine/core/settings_store.h"
#include "engine/physics/rigid_body.h"
#include "game/character/player_body.h"
#include "game/character/player_controller.h"
#include "game/obstacles/obstacle_lock_door.h"
#include "game/play/autoplay.h"
#include "game/play/game_session.h"
#include "game/play/gestures.h"
#include "game/play/state_hash.h"
#include "toolkit/flow/level_controller_puzzle.h"

namespace play {
namespace {

constexpr const char* kPlay = "StartPanel/PlayButton";
constexpr const char* kStart = "StartPanel";
// Frames to wait for a level to start between levels (a scene load takes one or two); a scene
// that never shows its play button, or one whose button does not answer, would otherwise keep
// an autoplay run going for ever.
constexpr int kPlayButtonWait = 300;
// A button is tapped once it has been on screen this many frames (laid out, drawn), and
// again after this many if the first tap did nothing, as a person would.
constexpr int kTapAfter = 2;
constexpr int kTapAgainAfter = 30;
constexpr const char* kNext = "WinPanel/NextButton";
constexpr const char* kRetry = "LosePanel/RetryButton";

// The solution of the level in play, or nothing (reported).
std::optional<Solution> solutionOf(GameSession& session, int index) {
    Tamsel::LevelControllerPuzzle* levels = session.levels();
    if (!levels || index < 0 || index >= static_cast<int>(levels->levelList.size()))
        return std::nullopt;
    const auto& level = levels->levelList[static_cast<size_t>(index)].levelTemplate;
    if (!level) return std::nullopt;
    return LoadSolution(session.rt.system<engine::Assets>(), SolutionPathFor(level->name()));
}

class Run {
  public:
    Run(GameSession& s, const RunOptions& o) : session_(s), options_(o) {}

    std::vector<AttemptResult> play() {
        gestures_ = Gestures(options_.pointer);
        while (!stop_) {
            if (options_.maxFrames && frames_ >= *options_.maxFrames) break;
            FrameInput input;
            if (!nextInput(input)) break;
            bool startShown = session_.shown(kStart);
            if (options_.record) options_.record->frames.push_back(input);
            if (!deliver(input)) break;
            ++frames_;
            if (options_.record || options_.replay) checkState();
            // The level is in play once the start panel has gone.
            if (!attempt_ && startShown && !session_.shown(kStart)) begin();
            if (!attempt_ && !options_.replay && ++idleFrames_ > kPlayButtonWait) {
                noPlayButton();
                break;
            }
            if (attempt_) watch();
        }
        if (attempt_) {
            // The run was cut short while the level was still in play.
            if (current_.failure.empty()) current_.failure = "the run ended before the level did";
            finish();
        }
        if (options_.record) options_.record->outcome = Outcome(results_, StateHash(session_.rt));
        if (options_.replay && !diverged_) {
            std::string outcome = Outcome(results_, StateHash(session_.rt));
            if (outcome != options_.replay->outcome) {
                std::string why = "the replay ended otherwise than the recording: \"" + outcome +
                                  "\" against \"" + options_.replay->outcome + "\"";
                engine::Log::error(options_.replayName + ": " + why);
                markDiverged(why);
            }
        }
        return std::move(results_);
    }

  private:
    // The input of the coming frame: from the recording, or what a player would do now.
    bool nextInput(FrameInput& input) {
        if (const InputRecording* r = options_.replay) {
            if (replayed_ >= r->frames.size()) return false;
            input = r->frames[replayed_++];
            return true;
        }
        if (pendingTap_) {
            gestures_.letGo(input.events);
            if (tapWhenReady(pendingTap_, input)) pendingTap_ = nullptr;
            return true;
        }
        if (!attempt_) {
            tapWhenReady(kPlay, input);
            return true;
        }
        if (autoplay_)
            gestures_.steer(session_.rt, autoplay_->stickFor(session_.rt, kFrameTime),
                            input.events);
        return true;
    }

    // Taps the button once it has been shown a little while, and again now and then while it
    // stays; true once tapped.
    bool tapWhenReady(const char* path, FrameInput& input) {
        // Counted per button: the play button after "Next" is waited for as on a first start,
        // so a level plays the same after others as alone.
        if (!session_.shown(path) || path != shownPath_) {
            shownFor_ = 0;
            shownPath_ = path;
            if (!session_.shown(path)) return false;
        }
        ++shownFor_;
        if (shownFor_ < kTapAfter || (shownFor_ - kTapAfter) % kTapAgainAfter != 0) return false;
        engine::SceneObject* button = session_.ui(path);
        return button && gestures_.tap(session_.rt, *button, input.events);
    }

    bool deliver(const FrameInput& input) {
        if (options_.deliver) return options_.deliver(input);
        session_.frame(input);
        return true;
    }

    // Recording: the state after each frame. Replaying: the first frame that went another
    // way than the recording ends the run.
    void checkState() {
        uint64_t hash = StateHash(session_.rt);
        if (options_.record) options_.record->stateHashes.push_back(hash);
        const InputRecording* r = options_.replay;
        if (!r || diverged_ || replayed_ == 0 || replayed_ > r->stateHashes.size()) return;
        if (r->stateHashes[replayed_ - 1] == hash) return;
        std::string why = "the replay went another way than the recording at frame " +
                          std::to_string(replayed_ - 1);
        engine::Log::error(options_.replayName + ": " + why);
        markDiverged(why);
        stop_ = true;
    }

    // A replay that goes another way fails the run: the attempt in play, or a row of its own.
    void markDiverged(const std::string& why) {
        diverged_ = true;
        if (attempt_) {
            if (current_.failure.empty()) current_.failure = why;
            return;
        }
        AttemptResult r;
        r.level = session_.levelIndex();
        r.name = session_.levelName(r.level);
        r.failure = why;
        results_.push_back(r);
        if (options_.attemptEnded) options_.attemptEnded(r);
    }

    void noPlayButton() {
        AttemptResult r;
        r.level = session_.levelIndex();
        r.name = session_.levelName(r.level);
        r.failure = session_.shown(kPlay) ? "the play button did not start the level within "
                                          : "the play button did not show within ";
        r.failure += std::to_string(kPlayButtonWait) + " frames";
        engine::Log::error("Level " + std::to_string(r.level) + ": " + r.failure);
        results_.push_back(r);
        if (options_.attemptEnded) options_.attemptEnded(r);
    }

    // Called after the frame whose tap started the level.
    void begin() {
        idleFrames_ = 0;
        shownFor_ = 0;
        attempt_ = true;
        current_ = {};
        current_.level = session_.levelIndex();
        current_.name = session_.levelName(current_.level);
        startFrame_ = frames_ - 1;
        startWall_ = std::chrono::steady_clock::now();
        if (options_.attemptBegins) options_.attemptBegins(current_.level);
        engine::Log::info("Level " + std::to_string(current_.level) + " \"" + current_.name +
                          "\": play");
        autoplay_.reset();
        settled_ = 0;
        if (PlayerBody* p = session_.steered()) {
            engine::Vec3 at = p->transform().position();
            char where[96];
            std::snprintf(where, sizeof where, "%.2f, %.2f, %.2f", static_cast<double>(at.x),
                          static_cast<double>(at.y), static_cast<double>(at.z));
            engine::Log::info(std::string("Player born at \"BornPlace\" (") + where + ")");
        }
        if (options_.replay) return;
        std::optional<Solution> s = options_.solution ? std::optional<Solution>(*options_.solution)
                                                      : solutionOf(session_, current_.level);
        if (!s) {
            current_.failure = "no usable solution for the level";
            return;
        }
        autoplay_ = std::make_unique<Autoplay>(std::move(*s));
    }

    // After each frame of an attempt: the game's end panels, or autoplay giving up.
    void watch() {
        logStates();
        logDoors();
        // The level cannot be played: its player is no longer born.
        if (PlayerController* births = PlayerController::Instance();
            births && !births->refusal().empty()) {
            current_.failure = births->refusal();
            finish();
            stop_ = true;
            return;
        }
        if (PlayerBody* p = session_.steered(); p && !p->isGhost) lastPlayer_ = p;
        bool won = session_.shown("WinPanel");
        bool lost = session_.shown("LosePanel");
        if (won || lost) {
            current_.ended = true;
            current_.won = won;
            finish();
            if ((won && lastWin()) || (lost && options_.stopOnLoss)) {
                stop_ = true;
            } else if (!options_.replay) {
                pendingTap_ = won ? kNext : kRetry;
                engine::Log::info(std::string("Pressing \"") + (won ? "Next" : "Retry") +
                                  "\": the scene reloads");
            }
            return;
        }
        if (!autoplay_) {
            // Without a solution there is nothing to steer with.
            if (!options_.replay) {
                finish();
                stop_ = true;
            }
            return;
        }
        if (autoplay_->failed()) {
            current_.failure = autoplay_->failure();
            finish();
            stop_ = true;
        } else if (autoplay_->finished() &&
                   (settled_ += kFrameTime) > autoplay_->solution().settle) {
            current_.failure = "the level did not end within " +
                               std::to_string(static_cast<int>(autoplay_->solution().settle)) +
                               " s of the last step";
            finish();
            stop_ = true;
        }
    }

    void finish() {
        if (!attempt_) return;
        attempt_ = false;
        current_.frames = frames_ - startFrame_;
        current_.gameSeconds = static_cast<float>(current_.frames) * kFrameTime;
        current_.wallSeconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - startWall_).count();
        if (PlayerBody* p = lastPlayer_.get()) current_.finalPosition = p->transform().position();
        if (!current_.failure.empty()) {
            engine::Log::error("Level " + std::to_string(current_.level) + ": " + current_.failure);
        }
        if (current_.ended) {
            engine::Log::info("Saved level index: " +
                              std::to_string(session_.rt.settings().getInt("levelIndex")));
        }
        results_.push_back(current_);
        if (options_.attemptEnded) options_.attemptEnded(current_);
    }

    // The characters' state changes are the level's story: the player's, and the hunters'
    // when they are scared, attack or die.
    void logStates() {
        if (!options_.story) return;
        PlayerBody* steered = session_.steered();
        if (steered != steered_.get() || (!steered && steeredKnown_)) {
            engine::Transform* up = steered ? steered->transform().parent() : nullptr;
            engine::Log::info("Steering: " +
                              (steered ? (up ? up->object().name() : steered->object().name())
                                       : std::string("nobody")) +
                              at(steered));
            steered_ = steered;
            steeredKnown_ = steered != nullptr;
        }
        for (PlayerBody* b : session_.rt.findAll<PlayerBody>()) {
            if (b->isGhost) continue;
            int state = static_cast<int>(b->CurrentState());
            auto it = std::find_if(watched_.begin(), watched_.end(),
                                   [b](const auto& w) { return w.first.get() == b; });
            if (it == watched_.end()) {
                watched_.emplace_back(b, state);
                continue;
            }
            if (it->second == state) continue;
            engine::Transform* up = b->transform().parent();
            std::string who = up ? up->object().name() : b->object().name();
            engine::Log::info(std::string(b->NPC ? "Hunter " : "Player ") + who + ": " +
                              std::string(engine::enumName(static_cast<PlayerType>(it->second))) +
                              " -> " + std::string(engine::enumName(b->CurrentState())));
            it->second = state;
        }
    }

    static std::string at(PlayerBody* b) {
        if (!b) return {};
        engine::Vec3 p = b->transform().position();
        char buf[64];
        std::snprintf(buf, sizeof buf, " at %.2f, %.2f", static_cast<double>(p.x),
                      static_cast<double>(p.z));
        return buf;
    }

    // A lock door is unlocked when its body is let go.
    void logDoors() {
        if (!options_.story) return;
        for (ObstacleLockDoor* d : session_.rt.findAll<ObstacleLockDoor>()) {
            engine::RigidBody* rig = d->rig.get();
            if (!rig || rig->isKinematic()) continue;
            if (std::find_if(openDoors_.begin(), openDoors_.end(),
                             [d](const auto& h) { return h.get() == d; }) != openDoors_.end()) {
                continue;
            }
            openDoors_.emplace_back(d);
            engine::Log::info("Lock door " + d->object().name() + ": unlocked, it swings open");
        }
    }

    // Counts the win; true when it ends the run.
    bool lastWin() {
        ++wins_;
        if (options_.levelsToWin) return wins_ >= *options_.levelsToWin;
        return current_.level == lastLevel();
    }

    int lastLevel() {
        return options_.lastLevel >= 0 ? options_.lastLevel : session_.levelCount() - 1;
    }

    GameSession& session_;
    const RunOptions& options_;
    std::vector<AttemptResult> results_;
    AttemptResult current_;
    std::unique_ptr<Autoplay> autoplay_;
    engine::Handle<PlayerBody> lastPlayer_;
    std::vector<std::pair<engine::Handle<PlayerBody>, int>> watched_;
    std::vector<engine::Handle<ObstacleLockDoor>> openDoors_;
    engine::Handle<PlayerBody> steered_;
    bool steeredKnown_ = false;
    Gestures gestures_;
    const char* pendingTap_ = nullptr;
    int shownFor_ = 0;  // frames the button to tap has been on screen
    const char* shownPath_ = nullptr;
    bool diverged_ = false;
    bool attempt_ = false;
    bool stop_ = false;
    int frames_ = 0;
    int idleFrames_ = 0;  // frames since the last attempt ended without a new one
    int wins_ = 0;
    int startFrame_ = 0;
    size_t replayed_ = 0;
    float settled_ = 0;
    std::chrono::steady_clock::time_point startWall_;
};

}  // namespace

std::string Outcome(const std::vector<AttemptResult>& results, uint64_t endStateHash) {
    std::string out;
    for (const AttemptResult& r : results) {
        out += "level " + std::to_string(r.level) + " " +
               (r.won     ? "won"
                : r.ended ? "lost"
                          : "unfinished") +
               " " + std::to_string(r.frames) + " frames; ";
    }
    char hash[24];
    std::snprintf(hash, sizeof hash, "%016llx", static_cast<unsigned long long>(endStateHash));
    return out + "end state " + hash;
}

std::vector<AttemptResult> PlayLevels(GameSession& session, const RunOptions& options) {
    return Run(session, options).play();
}

}  // namespace play
