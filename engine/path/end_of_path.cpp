/*
 * Folds a distance into the range of a path by one of three end rules, and registers the names of
 * those rules.
 */
#include "engine/path/end_of_path.h"

#include <algorithm>
#include <cmath>

#include "engine/assets/registrar.h"

namespace engine {

static const EnumRegistrar<EndOfPathInstruction> kEndOfPathNames(
    "EndOfPathInstruction", {{"Loop", EndOfPathInstruction::Loop},
                             {"Reverse", EndOfPathInstruction::Reverse},
                             {"Stop", EndOfPathInstruction::Stop}});

float wrapPathDistance(float distance, float length, EndOfPathInstruction rule) {
    // The negated test also catches a NaN length.
    if (!(length > 0) || !std::isfinite(distance)) return 0;
    switch (rule) {
        case EndOfPathInstruction::Loop: {
            // fmod keeps the sign of the distance: with length 10, -3 stays -3 and becomes 7. A
            // distance of exactly 10 gives 0.
            float d = std::fmod(distance, length);
            return d < 0 ? d + length : d;
        }
        case EndOfPathInstruction::Reverse: {
            // A round trip is twice the length: with length 10, 13 folds back to 7.
            float d = std::fmod(distance, 2 * length);
            if (d < 0) d += 2 * length;
            return d > length ? 2 * length - d : d;
        }
        case EndOfPathInstruction::Stop:
            break;
    }
    return std::clamp(distance, 0.0f, length);
}

}  // namespace engine
