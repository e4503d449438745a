#include "toolkit/services/review_game.h"

#include "engine/assets/registrar.h"
#include "engine/core/log.h"
#include "engine/core/settings_store.h"
#include "engine/routine/routine_scheduler.h"
#include "engine/routine/routine_waits.h"
#include "engine/services/outside_services.h"

namespace Tamsel {

namespace {
const auto kRegistration =
    engine::Registrar<ReviewGame>("ReviewGame").field("OnlyOnce", &ReviewGame::OnlyOnce);
}

void ReviewGame::OpenReview() {
    engine::SettingsStore& store = runtime().settings();
    if (OnlyOnce && store.getInt(kKey, 0) > 0) return;
    // Written before the store answers (the stand-in answers at once): a failed prompt is not
    // retried either.
    if (OnlyOnce) store.setInt(kKey, 1);
    engine::startRoutine(*this, Review());
}

engine::Routine ReviewGame::Review() {
    _reviewManager = std::make_shared<engine::ReviewManager>(
        runtime().system<engine::OutsideServices>().review());
    // The waits hold plain pointers: gcc 12 frees a co_await operand's captured shared_ptr
    // too early. The locals keep the operations alive.
    auto request = _reviewManager->RequestReviewFlow();
    const auto* requested = request.get();
    co_await engine::waitUntil([requested] { return requested->isDone; });
    if (request->error != engine::ReviewErrorCode::NoError) co_return;

    _playReviewInfo = request->result;
    auto launch = _reviewManager->LaunchReviewFlow(*_playReviewInfo);
    const auto* launched = launch.get();
    co_await engine::waitUntil([launched] { return launched->isDone; });
    _playReviewInfo.reset();
    if (launch->error == engine::ReviewErrorCode::NoError) engine::Log::info("Open Review over! ");
}

}  // namespace Tamsel
