/*
 * Creates the local analytics sink on first use unless setAnalytics() has supplied one.
 */
#include "engine/services/outside_services.h"

namespace engine {

Analytics& OutsideServices::analytics() {
    if (!analytics_) analytics_ = std::make_unique<LocalAnalytics>();
    return *analytics_;
}

}  // namespace engine
