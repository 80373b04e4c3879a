// The ad manager's entry point. Until the ad SDK is wired in, the banner request is only
// counted and logged, so callers can already make it at the right moments.
#pragma once

#include <memory>

namespace pelko {

class AdsLoader {
  public:
    static AdsLoader& Get();

    void LoadBanner();
    [[nodiscard]] int bannerRequests() const { return bannerRequests_; }

  private:
    friend void ResetProcessObjects();
    AdsLoader() = default;
    static std::unique_ptr<AdsLoader>& Instance();

    int bannerRequests_ = 0;
};

}  // namespace pelko
