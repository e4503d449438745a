#pragma once
#include <memory>

namespace engine {

enum class ReviewErrorCode { NoError, PlayStoreNotFound, NetworkError, InternalError };

// The token the store hands out for one review flow; launching needs it.
struct PlayReviewInfo {
    int flowId = 0;
};

// An asynchronous store call: done once the store has answered, with an error or a result.
template <class T>
struct ReviewOperation {
    bool isDone = false;
    ReviewErrorCode error = ReviewErrorCode::NoError;
    T result{};
};

// Stand-in for the store's in-app review service. Requests and launches succeed at once by
// default; tests set an error to make them fail, or hold answers back to see the wait.
class StoreReviewService {
  public:
    std::shared_ptr<ReviewOperation<PlayReviewInfo>> requestReviewFlow();
    std::shared_ptr<ReviewOperation<bool>> launchReviewFlow(const PlayReviewInfo& info);
    // Answers every call held back while holdAnswers was set.
    void answerPending();

    // Test controls and records.
    ReviewErrorCode requestError = ReviewErrorCode::NoError;
    ReviewErrorCode launchError = ReviewErrorCode::NoError;
    bool holdAnswers = false;
    int requests() const { return requests_; }
    int launches() const { return launches_; }
    // Prompts the store would have shown (launches that succeeded).
    int promptsShown() const { return prompts_; }

  private:
    template <class T>
    void answer(ReviewOperation<T>& op, ReviewErrorCode error);

    int requests_ = 0;
    int launches_ = 0;
    int prompts_ = 0;
    int nextFlow_ = 1;
    std::shared_ptr<ReviewOperation<PlayReviewInfo>> pendingRequest_;
    std::shared_ptr<ReviewOperation<bool>> pendingLaunch_;
    ReviewErrorCode pendingRequestError_ = ReviewErrorCode::NoError;
    ReviewErrorCode pendingLaunchError_ = ReviewErrorCode::NoError;
};

// A client of the review service, made for each request as the store's own library wants.
class ReviewManager {
  public:
    explicit ReviewManager(StoreReviewService& service) : service_(&service) {}
    std::shared_ptr<ReviewOperation<PlayReviewInfo>> RequestReviewFlow() {
        return service_->requestReviewFlow();
    }
    std::shared_ptr<ReviewOperation<bool>> LaunchReviewFlow(const PlayReviewInfo& info) {
        return service_->launchReviewFlow(info);
    }

  private:
    StoreReviewService* service_;
};

}  // namespace engine
