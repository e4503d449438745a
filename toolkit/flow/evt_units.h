#pragma once
#include <string>

#include "engine/core/enum_info.h"
#include "engine/graph/global_event_node.h"

namespace Tamsel {

// Names of the graph events the toolkit's event nodes listen to.
struct EvtNames {
    static inline const std::string UnitLevelString = "UnitLevelString";
    static inline const std::string UnitMoneyString = "UnitMoneyString";
    static inline const std::string UnitTransform = "UnitTransform";
};

enum class EvtStringType : int { Level = 0, Money = 1 };

// Graph event node for a string: "UnitLevelString" or "UnitMoneyString" by `type` ("Test"
// for any other type); the string goes on "result".
class EvtUnitString : public engine::graph::GlobalEventNode {
  public:
    EvtStringType type = EvtStringType::Level;

  protected:
    engine::graph::ValueType defineEvent(engine::graph::NodeSetup& setup) override;
    std::string eventName() const override;
};

// Graph event node for "UnitTransform"; the transform goes on "result".
class EvtUnitTransform : public engine::graph::GlobalEventNode {
  protected:
    engine::graph::ValueType defineEvent(engine::graph::NodeSetup&) override {
        return engine::graph::ValueType::Object;
    }
    std::string eventName() const override { return EvtNames::UnitTransform; }
};

}  // namespace Tamsel

template <>
struct engine::EnumInfo<Tamsel::EvtStringType> {
    static constexpr std::string_view fullName = "Tamsel.EvtStringType";
    static constexpr engine::EnumEntry<Tamsel::EvtStringType> values[] = {
        {Tamsel::EvtStringType::Level, "Level"}, {Tamsel::EvtStringType::Money, "Money"}};
};
