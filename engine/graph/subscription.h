/*
 * Owns one cancel callback and runs it at most once: on cancel, on destruction or when another
 * subscription is assigned over it.
 */
#pragma once
#include <functional>
#include <utility>

namespace engine::graph {

// Listening that ends when this is dropped or cancelled.
class Subscription {
  public:
    Subscription() = default;
    explicit Subscription(std::function<void()> cancel) : cancel_(std::move(cancel)) {}
    // A moved-from std::function has an unspecified state, so the source is emptied explicitly to
    // keep it from cancelling too.
    Subscription(Subscription&& o) noexcept : cancel_(std::exchange(o.cancel_, nullptr)) {}
    Subscription& operator=(Subscription&& o) noexcept {
        if (this != &o) {
            cancel();
            cancel_ = std::exchange(o.cancel_, nullptr);
        }
        return *this;
    }
    Subscription(const Subscription&) = delete;
    Subscription& operator=(const Subscription&) = delete;
    ~Subscription() { cancel(); }

    void cancel() {
        // Emptied before the call, so a callback that reaches cancel again finds nothing to run.
        if (auto c = std::exchange(cancel_, nullptr)) c();
    }
    bool active() const { return static_cast<bool>(cancel_); }

  private:
    std::function<void()> cancel_;
};

}  // namespace engine::graph
