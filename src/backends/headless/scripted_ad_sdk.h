// The headless ad SDK: nothing loads by itself. A test decides when each ad loads or fails,
// on which thread its events are raised, and when a shown ad is closed; the SDK records what
// the app asked of it (initialisations, ads made, requests with their extras, shows,
// placements).
#pragma once

#include <atomic>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "platform/ads.h"

namespace headless {

// Where a scripted event is raised: on the test's own thread, or on a fresh worker thread
// that is joined before the call returns (as an SDK's loader thread would raise it).
enum class AdThread { Caller, Worker };

class ScriptedInterstitial final : public platform::InterstitialAd,
                                   public std::enable_shared_from_this<ScriptedInterstitial> {
  public:
    explicit ScriptedInterstitial(std::string unit) : unit_(std::move(unit)) {}

    const std::string& adUnitId() const override { return unit_; }
    void LoadAd(const platform::AdRequest& request) override;
    bool IsLoaded() const override { return loaded_ && !destroyed_; }
    // Raises opening on the caller's thread, as the SDK's presenter would.
    void Show() override;
    void Destroy() override { destroyed_ = true; }

    // Scripting. Each returns the id of the thread the event was raised on. Nothing is raised
    // for a destroyed ad.
    std::thread::id Load(AdThread thread = AdThread::Worker);
    std::thread::id Fail(const std::string& message, AdThread thread = AdThread::Worker);
    std::thread::id Close(AdThread thread = AdThread::Worker);
    std::thread::id LeaveApplication(AdThread thread = AdThread::Worker);

    [[nodiscard]] std::vector<platform::AdRequest> requests() const;
    [[nodiscard]] int shows() const { return shows_; }
    [[nodiscard]] bool destroyed() const { return destroyed_; }
    [[nodiscard]] bool showing() const { return showing_; }

  private:
    template <class Raise>
    std::thread::id RaiseOn(AdThread thread, Raise raise);

    std::string unit_;
    mutable std::mutex mutex_;
    std::vector<platform::AdRequest> requests_;
    std::atomic<bool> loaded_{false};
    std::atomic<bool> destroyed_{false};
    std::atomic<bool> showing_{false};
    std::atomic<int> shows_{0};
};

class ScriptedBanner final : public platform::BannerView,
                             public std::enable_shared_from_this<ScriptedBanner> {
  public:
    struct Placement {
        std::optional<platform::AdPosition> position;  // or the custom point
        int x = 0;
        int y = 0;
        bool operator==(const Placement&) const = default;
    };

    ScriptedBanner(std::string unit, platform::AdPosition position, float heightPixels)
        : unit_(std::move(unit)), height_(heightPixels), placement_{position} {}

    const std::string& adUnitId() const override { return unit_; }
    void LoadAd(const platform::AdRequest& request) override;
    float GetHeightInPixels() const override { return height_; }
    void SetPosition(platform::AdPosition position) override;
    void SetPosition(int x, int y) override;
    void Show() override { visible_ = true; }
    void Hide() override { visible_ = false; }
    void Destroy() override { destroyed_ = true; }

    std::thread::id Load(AdThread thread = AdThread::Worker);
    std::thread::id Fail(const std::string& message, AdThread thread = AdThread::Worker);

    [[nodiscard]] std::vector<platform::AdRequest> requests() const;
    [[nodiscard]] Placement placement() const;
    [[nodiscard]] bool visible() const { return visible_; }

  private:
    std::string unit_;
    float height_;
    mutable std::mutex mutex_;
    std::vector<platform::AdRequest> requests_;
    Placement placement_;
    std::atomic<bool> visible_{false};
    std::atomic<bool> destroyed_{false};
};

class ScriptedAdSdk final : public platform::AdSdk {
  public:
    void Initialize(const std::string& appId) override;
    std::shared_ptr<platform::InterstitialAd> CreateInterstitial(
        const std::string& adUnitId) override;
    std::shared_ptr<platform::BannerView> CreateBanner(const std::string& adUnitId,
                                                       platform::AdSize size,
                                                       platform::AdPosition position) override;

    // The height every new banner reports, in pixels.
    float bannerHeightPixels = 0.0f;

    [[nodiscard]] std::vector<std::string> initializations() const;
    [[nodiscard]] std::vector<std::shared_ptr<ScriptedInterstitial>> interstitials() const;
    [[nodiscard]] std::vector<std::shared_ptr<ScriptedBanner>> banners() const;
    // The newest full-screen ad; nullptr before the first.
    [[nodiscard]] std::shared_ptr<ScriptedInterstitial> last() const;

  private:
    mutable std::mutex mutex_;
    std::vector<std::string> initializations_;
    std::vector<std::shared_ptr<ScriptedInterstitial>> interstitials_;
    std::vector<std::shared_ptr<ScriptedBanner>> banners_;
};

}  // namespace headless
