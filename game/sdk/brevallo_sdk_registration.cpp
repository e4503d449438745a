// The SDK bootstrap as the main scene writes it.
#include "engine/assets/registrar.h"
#include "game/sdk/brevallo_sdk.h"

namespace {
const auto kRegistration = engine::Registrar<BrevalloSDK>("BrevalloSDK")
                               .field("SocialAppID", &BrevalloSDK::SocialAppID)
                               .field("AdsAppKey", &BrevalloSDK::AdsAppKey)
                               .field("autoLoad", &BrevalloSDK::autoLoad);
}  // namespace
