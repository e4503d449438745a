#pragma once
#include "engine/core/enum_info.h"
#include "engine/graph/node.h"
#include "engine/graph/node_setup.h"

namespace Tamsel {

enum class EventManagerBoolType : int {
    GameType = 0,
    GameNext = 1,
    GamePause = 2,
    GameLevelUp = 3,
    PlayerDeath = 4
};
enum class EventManagerTransformType : int { EnemyDeath = 0, EnemyInfo = 1, PlayerInfo = 2 };

// Graph node that raises one of the bool or argument-less events of EventManager by `type`,
// with "myValue" for the bool ones, then goes on at "outputTrigger". A type outside the
// table raises nothing and still goes on.
class EventManagerBoolUnits : public engine::graph::Node {
  public:
    EventManagerBoolType type = EventManagerBoolType::GameType;
    void define(engine::graph::NodeSetup& setup) override;

  private:
    engine::graph::ControlOutput outputTrigger_;
    engine::graph::ValueInput myValue_;
};

// Graph node that raises one of the transform events of EventManager by `type` with the
// transform of "myValue", then goes on at "outputTrigger".
class EventManagerTransformUnits : public engine::graph::Node {
  public:
    EventManagerTransformType type = EventManagerTransformType::EnemyDeath;
    void define(engine::graph::NodeSetup& setup) override;

  private:
    engine::graph::ControlOutput outputTrigger_;
    engine::graph::ValueInput myValue_;
};

}  // namespace Tamsel

template <>
struct engine::EnumInfo<Tamsel::EventManagerBoolType> {
    static constexpr std::string_view fullName = "Tamsel.EventManagerBoolType";
    static constexpr engine::EnumEntry<Tamsel::EventManagerBoolType> values[] = {
        {Tamsel::EventManagerBoolType::GameType, "GameType"},
        {Tamsel::EventManagerBoolType::GameNext, "GameNext"},
        {Tamsel::EventManagerBoolType::GamePause, "GamePause"},
        {Tamsel::EventManagerBoolType::GameLevelUp, "GameLevelUp"},
        {Tamsel::EventManagerBoolType::PlayerDeath, "PlayerDeath"}};
};
template <>
struct engine::EnumInfo<Tamsel::EventManagerTransformType> {
    static constexpr std::string_view fullName = "Tamsel.EventManagerTransformType";
    static constexpr engine::EnumEntry<Tamsel::EventManagerTransformType> values[] = {
        {Tamsel::EventManagerTransformType::EnemyDeath, "EnemyDeath"},
        {Tamsel::EventManagerTransformType::EnemyInfo, "EnemyInfo"},
        {Tamsel::EventManagerTransformType::PlayerInfo, "PlayerInfo"}};
};
