/*
 * Hands out review operations that are answered before the call returns or, with holdAnswers set,
 * parked until answerPending(). Requests issue flow ids from a counter, which launches check.
 */
#include "engine/services/store_review.h"

namespace engine {

template <class T>
void StoreReviewService::answer(ReviewOperation<T>& op, ReviewErrorCode error) {
    op.error = error;
    // Set last, so an operation seen as done already has its error.
    op.isDone = true;
}

std::shared_ptr<ReviewOperation<PlayReviewInfo>> StoreReviewService::requestReviewFlow() {
    ++requests_;
    auto op = std::make_shared<ReviewOperation<PlayReviewInfo>>();
    if (requestError == ReviewErrorCode::NoError) op->result.flowId = nextFlow_++;
    if (holdAnswers) {
        pendingRequest_ = op;
        // The answer is settled now; changing requestError later does not affect a held request.
        pendingRequestError_ = requestError;
    } else {
        answer(*op, requestError);
    }
    return op;
}

// With nextFlow_ at 3, ids 1 and 2 take launchError as their answer, while 0 and 3 get
// InternalError.
std::shared_ptr<ReviewOperation<bool>> StoreReviewService::launchReviewFlow(
    const PlayReviewInfo& info) {
    ++launches_;
    auto op = std::make_shared<ReviewOperation<bool>>();
    // A token the store never issued cannot launch anything.
    ReviewErrorCode error =
        info.flowId <= 0 || info.flowId >= nextFlow_ ? ReviewErrorCode::InternalError : launchError;
    if (error == ReviewErrorCode::NoError) {
        // Counted at launch, so a held answer can still be pending when prompts_ rises.
        ++prompts_;
        op->result = true;
    }
    if (holdAnswers) {
        pendingLaunch_ = op;
        pendingLaunchError_ = error;
    } else {
        answer(*op, error);
    }
    return op;
}

void StoreReviewService::answerPending() {
    if (pendingRequest_) answer(*pendingRequest_, pendingRequestError_);
    if (pendingLaunch_) answer(*pendingLaunch_, pendingLaunchError_);
    pendingRequest_.reset();
    pendingLaunch_.reset();
}

}  // namespace engine
