/*
 * Gives widget tests a UI runtime stepped in fixed frames and a recorder for the custom events of
 * one object. A test creates an EventRecord before the action, then compares its lines with the
 * expected ones.
 */
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/graph/graph_event_bus.h"
#include "engine/tween/tween_system.h"
#include "engine/ui/ui_fixture.h"

namespace widget_test {

// Custom events sent to one object, as "Name(arg, ...)" lines.
class EventRecord {
  public:
    // The callbacks hold this, so a record must stay where it was built while they can run. Each
    // takes its own copy of name, since the loop's reference ends with names.
    EventRecord(engine::Runtime& rt, engine::SceneObject& target, std::vector<std::string> names) {
        auto& bus = rt.system<engine::graph::GraphEventBus>();
        for (const std::string& name : names) {
            subs_.push_back(bus.listen(name, &target, nullptr,
                                       [this, name](std::span<const engine::graph::Value> args) {
                                           std::string line = name + "(";
                                           for (size_t i = 0; i < args.size(); ++i) {
                                               if (i) line += ", ";
                                               line += args[i].describe();
                                           }
                                           lines.push_back(line + ")");
                                       }));
        }
    }
    std::vector<std::string> lines;

  private:
    std::vector<engine::graph::Subscription> subs_;
};

struct WidgetTest : ::testing::Test, uitest::UiFixture {
    static constexpr float kFrame = 0.02f;
    // Runs whole frames for about the given time.
    void run(float seconds) { rt.runSeconds(seconds, kFrame); }
    engine::ScopedLogCapture cap;
};

}  // namespace widget_test
