#pragma once
#include <optional>

#include "engine/core/enum_info.h"
#include "engine/graph/wait_node.h"
// The handle's comparison needs the system it points at.
#include "engine/tween/tween_system.h"

namespace Tamsel {

enum class FadeType : int { In = 0, Out = 1 };
enum class MoveType : int { Left = 0, Right = 1, Top = 2, Bottom = 3 };

// A wait node that animates a UI page ("target") over "time" seconds with `ease`. With
// "immediately" it goes on at "exit" as the animation starts and again when it ends;
// without, only at the end. A page that cannot be animated is reported and "exit" fires
// once.
class PageTweenNode : public engine::graph::WaitNode {
  public:
    engine::Ease ease = engine::Ease::Linear;

  protected:
    void defineWait(engine::graph::NodeSetup& setup) final;
    engine::Routine body(std::shared_ptr<engine::graph::Flow> flow) const final;

    // Reads `type` and declares the node's own inputs.
    virtual void definePage(engine::graph::NodeSetup& setup) = 0;
    // Starts the tween, or reports why not and gives nothing.
    virtual std::optional<engine::TweenHandle> startTween(engine::graph::Flow& flow,
                                                          engine::Transform& target,
                                                          float time) const = 0;

  private:
    engine::graph::ValueInput target_;
    engine::graph::ValueInput immediately_;
    engine::graph::ValueInput time_;
};

// Fades the page's opacity group to 1 (`In`) or 0 (`Out`).
class DoPageFade : public PageTweenNode {
  public:
    FadeType type = FadeType::In;

  protected:
    void definePage(engine::graph::NodeSetup& setup) override;
    std::optional<engine::TweenHandle> startTween(engine::graph::Flow& flow,
                                                  engine::Transform& target,
                                                  float time) const override;
};

// Scales the page uniformly to 1 (`In`) or 0 (`Out`).
class DoPageScale : public PageTweenNode {
  public:
    FadeType type = FadeType::In;

  protected:
    void definePage(engine::graph::NodeSetup& setup) override;
    std::optional<engine::TweenHandle> startTween(engine::graph::Flow& flow,
                                                  engine::Transform& target,
                                                  float time) const override;
};

// Moves the page's local position to its shown place, the origin ("InOrOut" true), or off
// screen by the reference resolution of the canvas scaler on its parent (on itself without
// a parent): `Left` (W, 0, 0), `Right` (-W, 0, 0), `Top` (0, H, 0), `Bottom` (0, -H, 0).
class DoPageMove : public PageTweenNode {
  public:
    MoveType type = MoveType::Left;

  protected:
    void definePage(engine::graph::NodeSetup& setup) override;
    std::optional<engine::TweenHandle> startTween(engine::graph::Flow& flow,
                                                  engine::Transform& target,
                                                  float time) const override;

  private:
    engine::graph::ValueInput inOrOut_;
};

}  // namespace Tamsel

template <>
struct engine::EnumInfo<Tamsel::FadeType> {
    static constexpr std::string_view fullName = "Tamsel.FadeType";
    static constexpr engine::EnumEntry<Tamsel::FadeType> values[] = {
        {Tamsel::FadeType::In, "In"}, {Tamsel::FadeType::Out, "Out"}};
};
template <>
struct engine::EnumInfo<Tamsel::MoveType> {
    static constexpr std::string_view fullName = "Tamsel.MoveType";
    static constexpr engine::EnumEntry<Tamsel::MoveType> values[] = {
        {Tamsel::MoveType::Left, "Left"},
        {Tamsel::MoveType::Right, "Right"},
        {Tamsel::MoveType::Top, "Top"},
        {Tamsel::MoveType::Bottom, "Bottom"}};
};
