/*
 * Declares a component that sets a single animator parameter after a delay, together with the enum
 * that selects the parameter's kind and the names of that enum's values.
 */
#pragma once
#include <string>

#include "engine/anim/animator.h"
#include "engine/core/enum_info.h"
#include "engine/core/handle.h"
#include "engine/routine/routine.h"

namespace Tamsel {

enum class AnimationType { Trigger = 0, Bool = 1, Int = 2, Float = 3 };

// Sets one animator parameter a fixed time after it starts.
class AutoDefaultAnimation : public engine::Component {
  public:
    engine::Handle<engine::Animator> ani;
    float waitTime = 0.4f;
    AnimationType type = AnimationType::Trigger;
    std::string aniName;
    // Only the value field that matches type is read; Trigger uses none of the three.
    bool valueBool = true;
    int valueInt = 0;
    float valueFloat = 0;

    void onStart() override;

  private:
    engine::Routine Apply();
};

}  // namespace Tamsel

// Keep this list in step with the enum, since a new enumerator gets no name entry by itself.
template <>
struct engine::EnumInfo<Tamsel::AnimationType> {
    static constexpr std::string_view fullName = "Tamsel.AnimationType";
    static constexpr EnumEntry<Tamsel::AnimationType> values[] = {
        {Tamsel::AnimationType::Trigger, "Trigger"},
        {Tamsel::AnimationType::Bool, "Bool"},
        {Tamsel::AnimationType::Int, "Int"},
        {Tamsel::AnimationType::Float, "Float"}};
};
