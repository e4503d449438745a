/*
 * Keeps the chosen quality level a valid index into a list of names that is never empty: with the
 * six default names, a request for 9 gives 5.
 */
#include "engine/core/screen.h"

#include <algorithm>

namespace engine {

QualitySettings::QualitySettings()
    : names_{"Very Low", "Low", "Medium", "High", "Very High", "Ultra"}, level_(3) {}

void QualitySettings::setLevel(int index, bool applyExpensiveChanges) {
    level_ = std::clamp(index, 0, static_cast<int>(names_.size()) - 1);
    lastExpensive_ = applyExpensiveChanges;
}

void QualitySettings::setNames(std::vector<std::string> names) {
    if (names.empty()) return;
    names_ = std::move(names);
    level_ = std::clamp(level_, 0, static_cast<int>(names_.size()) - 1);
}

}  // namespace engine
