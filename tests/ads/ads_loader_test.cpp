/*
 * Drives the ad loader against scripted ads and banners, checking its flags, the SDK objects it
 * makes and the lines it logs. Two flags rule the full-screen ad: isLoadedInterstitial blocks a
 * new request, and canShowInterstitial is the gate that a show closes and a timer or TimerElapsed
 * opens. The virtual timers advance as the driver steps, and a step also runs callbacks handed
 * over from the SDK's threads, so tests step before checking such results. Ad() follows the newest
 * full-screen ad, so a new request changes what it returns.
 */
#include <gmock/gmock.h>

#include <optional>
#include <string>
#include <thread>

#include "ads_fixture.h"

namespace {

using headless::AdThread;
using headless::ScriptedBanner;
using platform::AdPosition;
using testing::ElementsAre;
using testing::IsEmpty;
using testing::Pair;
using testing_support::AdsTest;

using AdsLoaderTest = AdsTest;

TEST_F(AdsLoaderTest, TwoGetsAreOneManagerThatInitialisesTheSdkOnce) {
    pelko::AdsLoader& first = Ads();
    first.InitAds();
    EXPECT_EQ(&first, &Ads());
    // The match is exact, so a second initialisation would add an entry and fail here.
    EXPECT_THAT(services.ads.initializations(), ElementsAre("house-app"));
    EXPECT_TRUE(first.initialized);
    EXPECT_TRUE(first.canShowInterstitial);
    EXPECT_EQ(logs.Count("--->ADS Initialized the ad SDK with the app id \"house-app\""), 1);
}

TEST_F(AdsLoaderTest, FullScreenRequestsCarryNpaAndBannerRequestsNoExtras) {
    Ads().CacheInterstitial("Splash", false);
    Ads().LoadBanner();
    // An ASSERT, because indexing an empty list below would be undefined behaviour; an EXPECT
    // would carry on into it.
    ASSERT_EQ(services.ads.banners().size(), 1u);
    EXPECT_EQ(Ad().adUnitId(), "unit-splash");
    ASSERT_EQ(Ad().requests().size(), 1u);
    EXPECT_THAT(Ad().requests()[0].extras, ElementsAre(Pair("npa", "1")));
    const auto banner = services.ads.banners()[0];
    EXPECT_EQ(banner->adUnitId(), "unit-banner");
    ASSERT_EQ(banner->requests().size(), 1u);
    EXPECT_THAT(banner->requests()[0].extras, IsEmpty());
}

TEST_F(AdsLoaderTest, ALoadedAdBlocksCachingWhateverTheKey) {
    Ads().CacheInterstitial("Splash", false);
    Ad().Load();
    EXPECT_TRUE(Ads().isLoadedInterstitial);
    // The keys include the one already loaded, and each call asks for an immediate show. The
    // unchanged placement and the false showInterstitial below prove that a refused call leaves no
    // trace of its arguments.
    for (const char* key : {"interstitial", "Splash", "banner"}) {
        Ads().CacheInterstitial(key, true);
    }
    EXPECT_EQ(services.ads.interstitials().size(), 1u);
    EXPECT_EQ(Ads().placement, "Splash");
    EXPECT_FALSE(Ads().showInterstitial);
}

TEST_F(AdsLoaderTest, AShownSplashAdStartsNoTimer) {
    Ads().CacheInterstitial("Splash", false);
    Ad().Load();
    EXPECT_TRUE(Ads().ShowInterstitial());
    EXPECT_EQ(Ad().shows(), 1);
    EXPECT_FALSE(Ads().canShowInterstitial);
    EXPECT_EQ(Ads().placement, "");
    // Four times the fixture's 30-second spacing, so a timer started by mistake would have expired
    // and opened the gate by now.
    driver.StepFor(120.0f);
    EXPECT_EQ(services.timers.started(), 0);
    EXPECT_FALSE(Ads().canShowInterstitial);
}

TEST_F(AdsLoaderTest, AShownInterstitialOpensTheGateAgainThirtySecondsLater) {
    Ads().CacheInterstitial("interstitial", false);
    Ad().Load();
    // Moves the clock off its starting point, so that the spacing is measured from the show and
    // not from the start of the run.
    driver.StepFor(5.0f);
    const double shownAt = services.timers.now();
    ASSERT_TRUE(Ads().ShowInterstitial());
    EXPECT_EQ(services.timers.started(), 1);
    // The 40-second limit ends the loop if the gate stays closed; the check after it then fails
    // instead of the test hanging.
    while (!Ads().canShowInterstitial && services.timers.now() < shownAt + 40.0) {
        driver.Step();
    }
    EXPECT_TRUE(Ads().canShowInterstitial);
    // Timers advance a whole frame at a time, so the expiry can be seen up to one 60 Hz frame
    // late; the extra 1e-6 absorbs rounding.
    EXPECT_NEAR(services.timers.now() - shownAt, 30.0, 1.0 / 60.0 + 1e-6);
    EXPECT_NE(services.timers.lastExpiryThread(), mainThread) << "expires on a timer thread";
}

TEST_F(AdsLoaderTest, WithTheGateClosedTheLoadedAdWaitsAndIsShownLater) {
    Ads().CacheInterstitial("interstitial", false);
    Ad().Load();
    Ads().canShowInterstitial = false;
    EXPECT_FALSE(Ads().ShowInterstitial());
    EXPECT_TRUE(logs.Contains("--->ADS could not show Interstitial, wait a while"));
    EXPECT_TRUE(Ads().isLoadedInterstitial);
    EXPECT_EQ(Ad().shows(), 0);
    // Opens the gate directly, in place of waiting for a timer: the gate was closed by hand, so no
    // show has started one.
    Ads().TimerElapsed();
    EXPECT_TRUE(Ads().ShowInterstitial());
    EXPECT_EQ(services.ads.interstitials().size(), 1u);
    EXPECT_EQ(Ad().shows(), 1);
}

// The full-screen ad's states, one step after another: None, Loading, Loaded, Shown,
// Gone-but-flagged, Gone, Loading again.
TEST_F(AdsLoaderTest, AClosedAdStaysFlaggedUntilOneShowFindsItGone) {
    EXPECT_FALSE(Ads().ShowInterstitial());
    EXPECT_TRUE(logs.Contains("--->ADS Interstitial is null"));

    Ads().CacheInterstitial("Splash", false);
    EXPECT_FALSE(Ads().ShowInterstitial()) << "still loading";
    EXPECT_FALSE(Ads().isLoadedInterstitial);
    Ad().Load();
    ASSERT_TRUE(Ads().ShowInterstitial());
    Ad().Close();
    EXPECT_TRUE(Ad().destroyed());
    EXPECT_TRUE(Ads().isLoadedInterstitial) << "gone but flagged";

    Ads().CacheInterstitial("interstitial", false);
    EXPECT_EQ(services.ads.interstitials().size(), 1u) << "a flagged ad blocks the cache";
    // Emptied so that the next log check can match only a line written by the show that follows,
    // not one left by the earlier attempts.
    logs.Clear();
    // This refused show is what clears the flag, which is why the same cache call that was blocked
    // above makes a second ad below.
    EXPECT_FALSE(Ads().ShowInterstitial());
    EXPECT_TRUE(logs.Contains("--->ADS Interstitial is not loaded"));
    EXPECT_FALSE(Ads().isLoadedInterstitial);

    Ads().CacheInterstitial("interstitial", false);
    ASSERT_EQ(services.ads.interstitials().size(), 2u);
    EXPECT_EQ(Ad().adUnitId(), "unit-interstitial");
}

TEST_F(AdsLoaderTest, AFailedAdIsDestroyedAndTheCallersFailureRunsOnTheMainLoop) {
    // Optional, so that a callback that has not run differs from one that ran with an empty
    // message.
    std::optional<std::string> message;
    std::thread::id ranOn;
    Ads().CacheInterstitial("Splash", false, {}, [&](const std::string& text) {
        message = text;
        ranOn = std::this_thread::get_id();
    });
    // Fail returns the thread it raised the event on, which lets the test show that the event and
    // the caller's callback ran on different threads.
    const std::thread::id raisedOn = Ad().Fail("no fill");
    EXPECT_NE(raisedOn, mainThread);
    EXPECT_TRUE(
        logs.Contains("--->ADS HandleFailedToReceiveAd event received with message: no fill"));
    EXPECT_TRUE(Ad().destroyed());
    EXPECT_FALSE(message) << "handed to the main loop, not run on the SDK's thread";
    driver.Step();
    EXPECT_EQ(message, "no fill");
    EXPECT_EQ(ranOn, mainThread);
}

TEST_F(AdsLoaderTest, ALoadedCallbackFromTheWorkerRunsOnlyOnTheMainLoop) {
    std::thread::id ranOn;
    int loads = 0;
    Ads().CacheInterstitial("Splash", false, [&] {
        ++loads;
        ranOn = std::this_thread::get_id();
    });
    // Loading on the worker splits the two effects: the loaded flag is set at once, while the
    // caller's counter stays at 0 until the driver steps.
    Ad().Load(AdThread::Worker);
    EXPECT_TRUE(Ads().isLoadedInterstitial) << "the manager's own handler runs on the SDK thread";
    EXPECT_EQ(loads, 0);
    driver.Step();
    EXPECT_EQ(loads, 1);
    EXPECT_EQ(ranOn, mainThread);
}

TEST_F(AdsLoaderTest, CachingWithShowShowsTheAdAsSoonAsItLoads) {
    Ads().canShowInterstitial = false;
    Ads().CacheInterstitial("Splash", true);
    Ad().Load();
    EXPECT_EQ(Ad().shows(), 1) << "this path does not look at the gate";
    // The request to show is used up by the show, so it can't carry over to an ad cached later.
    EXPECT_FALSE(Ads().showInterstitial);
}

TEST_F(AdsLoaderTest, EveryEventOfTheSdkWritesItsLine) {
    Ads().CacheInterstitial("Splash", false);
    Ads().LoadBanner();
    auto& ad = Ad();
    const auto banner = services.ads.banners()[0];
    ad.events.OnAdOpening.Raise();
    ad.events.OnAdLeavingApplication.Raise();
    banner->events.OnAdOpening.Raise();
    banner->events.OnAdClosed.Raise();
    banner->events.OnAdLeavingApplication.Raise();
    // Failed before it is loaded, because loading shows the banner and the hidden check would then
    // say nothing about the failure.
    banner->Fail("offline");
    EXPECT_FALSE(banner->visible()) << "a failed banner is only logged";
    banner->Load();
    EXPECT_TRUE(banner->visible()) << "a loaded banner is shown";
    ad.Load();
    ASSERT_TRUE(Ads().ShowInterstitial());
    ad.Close();
    for (const char* line : {
             "--->ADS HandleAdLoaded event received",
             "--->ADS HandleAdOpened event received",
             "--->ADS HandleAdClosed event received",
             "--->ADS HandleAdLeavingApplication event received",
             "--->ADS HandleAdLoadedBanner event received",
             "--->ADS HandleFailedToReceiveAdBanner event received with message: offline",
             "--->ADS HandleAdOpenedBanner event received",
             "--->ADS HandleAdClosedBanner event received",
             "--->ADS HandleAdLeavingApplicationBanner event received",
         }) {
        EXPECT_TRUE(logs.Contains(line)) << line;
    }
    EXPECT_EQ(logs.Count("--->ADS HandleAdOpened event received"), 2) << "raised, then shown";
}

TEST_F(AdsLoaderTest, ToggleBannerPlacesTheBannerByTheRule) {
    struct Case {
        bool top;
        int distance;
        ScriptedBanner::Placement expected;
    };
    // A bottom banner ignores the distance. At the top, exactly 0 uses the named position, and
    // other values give an offset of half the distance, cut towards zero: 45 gives 22, -45 gives
    // -22, and 1 gives 0 but is still placed by coordinates.
    const Case cases[] = {
        {false, 45, {AdPosition::Bottom, 0, 0}}, {true, 0, {AdPosition::Top, 0, 0}},
        {true, 45, {std::nullopt, 0, 22}},       {true, -45, {std::nullopt, 0, -22}},
        {true, 1, {std::nullopt, 0, 0}},
    };
    Ads().isBannerTop = true;
    Ads().LoadBanner();
    const auto banner = services.ads.banners()[0];
    EXPECT_EQ(banner->placement(), (ScriptedBanner::Placement{AdPosition::Top, 0, 0}))
        << "created where isBannerTop said";
    for (const Case& c : cases) {
        Ads().isBannerTop = c.top;
        Ads().distanceFromTop = c.distance;
        // Position and visibility are reset before each case, so none can pass on what the one
        // before it left behind.
        banner->SetPosition(AdPosition::Bottom);
        banner->Hide();
        Ads().ToggleBanner(true);
        EXPECT_EQ(banner->placement(), c.expected) << c.top << " " << c.distance;
        EXPECT_TRUE(banner->visible());
    }
    Ads().ToggleBanner(false);
    EXPECT_FALSE(banner->visible());
    EXPECT_TRUE(logs.Contains("--->ADS banner toggle, visible? False"));
}

TEST_F(AdsLoaderTest, ToggleBeforeTheBannerIsLoadedOnlyLogs) {
    // No banner exists yet, so the toggle has only its log line to show; it doesn't create a
    // banner itself.
    Ads().ToggleBanner(true);
    EXPECT_EQ(logs.Count("--->ADS banner toggle, visible? True"), 1);
    EXPECT_THAT(services.ads.banners(), IsEmpty());
    Ads().LoadBanner();
    Ads().LoadBanner();
    EXPECT_EQ(services.ads.banners().size(), 1u) << "one banner per run";
}

TEST_F(AdsLoaderTest, TheBannerHeightRoundsHalvesToEven) {
    // The first two pairs tell half-to-even from the other rules: rounding halves up would give
    // 113 for 112.5, and cutting off the fraction would give 113 for 113.5.
    const std::pair<float, int> cases[] = {{112.5f, 112}, {113.5f, 114}, {90.4f, 90}, {0.0f, 0}};
    for (const auto& [height, expected] : cases) {
        Ads().bannerViewHeight = height;
        EXPECT_EQ(Ads().GetBannerHeightInPixels(), expected) << height;
    }
    services.ads.bannerHeightPixels = 150.0f;
    Ads().LoadBanner();
    EXPECT_FLOAT_EQ(Ads().bannerViewHeight, 150.0f) << "read from the SDK when requested";
    EXPECT_TRUE(logs.Contains("bannerView: 112.5"));
}

TEST_F(AdsLoaderTest, AMissingAdUnitKeyFailsThroughTheSdkWithALine) {
    // Removed here because the fixture's constructor has already filled the map. The request still
    // creates an ad, which is why Ad() can be read below.
    pelko::DataManager::Manager().adsConfigParameters.erase("interstitial");
    Ads().CacheInterstitial("interstitial", false);
    EXPECT_TRUE(
        logs.Contains("--->ADS no ad unit under \"interstitial\" in the ads "
                      "configuration; the ad will fail to load"));
    EXPECT_EQ(Ad().adUnitId(), "");
}

// Replaces the fixture's default spacing of 30 seconds with 0, to reach the branch for spacings
// that are not positive.
class UnpacedAdsTest : public AdsTest {
  protected:
    UnpacedAdsTest() : AdsTest(0) {}
};

TEST_F(UnpacedAdsTest, ANonPositiveSpacingOpensTheGateAtTheNextTick) {
    Ads().CacheInterstitial("interstitial", false);
    Ad().Load();
    ASSERT_TRUE(Ads().ShowInterstitial());
    EXPECT_FALSE(Ads().canShowInterstitial);
    EXPECT_TRUE(logs.Contains(
        "--->ADS timeBetweenAds is 0: no spacing between full-screen ads, the gate opens at once"));
    // The gate is still closed right after the show, even with no spacing; one step is needed
    // before it opens.
    driver.Step();
    EXPECT_TRUE(Ads().canShowInterstitial);
}

}  // namespace
