#include "ads/ads_transition.h"

#include <gmock/gmock.h>

#include <string>

#include "ads_fixture.h"
#include "engine/engine.h"
#include "scenes/ads/ads_scene.h"

namespace {

using headless::AdThread;
using testing_support::AdsTest;

class AdsTransitionTest : public AdsTest {
  protected:
    AdsTransitionTest() : AdsTest(60) {
        pelko::RegisterAdsScene(engine().scenes());
        for (const char* name : {"Splash", "TalkingScene", "Pelko_Music"}) {
            engine().scenes().Register(name, [](engine::Scene&) {});
        }
        engine().scenes().LoadSceneNow("Splash");
    }

    // Leaves the current scene the way every scene does: nextScene, then "AdsScene".
    void Leave(const std::string& next) {
        pelko::DataManager::Manager().nextScene = next;
        engine().scenes().LoadScene(pelko::kAdsScene);
        driver.Step();
    }
    [[nodiscard]] std::string Scene() { return engine().scenes().activeName(); }
    [[nodiscard]] pelko::AdsTransition* Transition() {
        return engine().FindObjectOfType<pelko::AdsTransition>();
    }
};

TEST_F(AdsTransitionTest, SixPassesFollowTheFullScreenAdCycle) {
    // Pass 0: the splash's ad has loaded; it shows and the pass waits, without a limit.
    Ads().CacheInterstitial("Splash", false);
    Ad().Load();
    Leave("TalkingScene");
    ASSERT_EQ(Scene(), "AdsScene");
    ASSERT_NE(Transition(), nullptr);
    EXPECT_TRUE(Transition()->wasInterstitialLoaded);
    driver.StepFor(300.0f);
    EXPECT_EQ(Scene(), "AdsScene") << "a shown ad holds the pass until it closes";
    EXPECT_EQ(Ads().timesSceneChange, 0);
    Ad().Close(AdThread::Worker);
    EXPECT_EQ(Scene(), "AdsScene") << "the close is handed to the main loop";
    EXPECT_FALSE(engine().scenes().loadPending());
    driver.Step();
    EXPECT_EQ(Scene(), "TalkingScene");
    EXPECT_EQ(Ads().timesSceneChange, 1);
    EXPECT_EQ(services.timers.started(), 0) << "a shown splash ad starts no timer";

    // Pass 1: the splash ad is found gone; the pass goes straight on and starts the timer.
    Leave("Pelko_Music");
    driver.Step();
    EXPECT_EQ(Scene(), "Pelko_Music");
    EXPECT_FALSE(Ads().isLoadedInterstitial);
    EXPECT_EQ(services.timers.started(), 1);
    EXPECT_EQ(services.ads.interstitials().size(), 1u);

    // Pass 2: an "interstitial" ad is requested; it loads while the gate is still closed.
    Leave("TalkingScene");
    driver.Step();
    EXPECT_EQ(Scene(), "TalkingScene");
    ASSERT_EQ(services.ads.interstitials().size(), 2u);
    EXPECT_EQ(Ad().adUnitId(), "unit-interstitial");
    Ad().Load();

    // Pass 3: the ad waits behind the closed gate; the flagged ad blocks a new request.
    Leave("Pelko_Music");
    driver.Step();
    EXPECT_EQ(Scene(), "Pelko_Music");
    EXPECT_EQ(Ad().shows(), 0);
    EXPECT_EQ(services.ads.interstitials().size(), 2u);
    EXPECT_EQ(Ads().timesSceneChange, 4);

    // Pass 4: once the timer of pass 1 has expired the same ad shows, and starts its own.
    driver.StepFor(60.0f);
    ASSERT_TRUE(Ads().canShowInterstitial);
    Leave("TalkingScene");
    EXPECT_EQ(Scene(), "AdsScene");
    EXPECT_EQ(Ad().shows(), 1);
    EXPECT_EQ(services.timers.started(), 2);
    Ad().Close(AdThread::Worker);
    driver.Step(2);
    EXPECT_EQ(Scene(), "TalkingScene");
    EXPECT_EQ(services.ads.interstitials().size(), 2u) << "still flagged at the end of pass 4";

    // Pass 5: the closed ad is found gone and a fresh one is requested.
    Leave("Pelko_Music");
    driver.Step();
    EXPECT_EQ(Scene(), "Pelko_Music");
    EXPECT_EQ(services.ads.interstitials().size(), 3u);
    EXPECT_EQ(Ads().timesSceneChange, 6);
}

TEST_F(AdsTransitionTest, ASplashAdNotYetLoadedAtPassZeroMayShowAtPassOne) {
    Ads().CacheInterstitial("Splash", false);
    Leave("TalkingScene");
    driver.Step();
    EXPECT_EQ(Scene(), "TalkingScene");
    EXPECT_EQ(Ads().timesSceneChange, 1);
    Ad().Load();
    Leave("Pelko_Music");
    EXPECT_EQ(Scene(), "AdsScene");
    EXPECT_EQ(Ad().shows(), 1);
    EXPECT_EQ(services.timers.started(), 0) << "pass 1 starts the timer only when it ends";
    Ad().Fail("the creative went away", AdThread::Worker);
    driver.Step(2);
    EXPECT_EQ(Scene(), "Pelko_Music") << "a failure ends the waiting pass too";
    EXPECT_EQ(services.timers.started(), 1);
    EXPECT_EQ(Ads().timesSceneChange, 2);
}

TEST_F(AdsTransitionTest, AClosedAndAFailedCallbackTogetherEndThePassOnce) {
    Ads().CacheInterstitial("Splash", false);
    Ad().Load();
    Leave("TalkingScene");
    Ad().Close(AdThread::Worker);
    Ad().events.OnAdFailedToLoad.Raise("late");
    driver.Step(2);
    EXPECT_EQ(Scene(), "TalkingScene");
    EXPECT_EQ(Ads().timesSceneChange, 1);
}

TEST_F(AdsTransitionTest, ANextSceneThatIsNoSceneOpensTheMainScene) {
    Leave("Nowhere");
    driver.Step();
    EXPECT_EQ(Scene(), "TalkingScene");
    EXPECT_TRUE(logs.Contains(
        "--->ADS nextScene \"Nowhere\" is no scene of the app; opening TalkingScene"));
}

}  // namespace
