// The two music scenes as built, with the shipped pictures and the rendered sounds: scripted
// taps play keys (several fingers at once) and songs, a song runs to its end, the waltz
// buttons switch recordings, and the back key leaves through the curtain.
#include <gmock/gmock.h>

#include <algorithm>
#include <cmath>

#include "ads/ads_loader.h"
#include "backends/headless/headless_audio_output.h"
#include "core/analytics_manager.h"
#include "core/data_manager.h"
#include "engine/animation/animator.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/engine.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "music/buttons.h"
#include "music/music_ui_controller.h"
#include "music/vals_ui_controler.h"
#include "scenes/music/piano_scene.h"
#include "scenes/music/vals_scene.h"
#include "support/headless_test.h"

namespace {

using pelko::PelkoMusic::MusicUiController;

class MusicScenesTest : public testing_support::HeadlessTest {
  protected:
    MusicScenesTest() {
        // The scenes load real pictures and sounds, so the device must point at the built data
        // folder.
        services.device.dataPath = PELKO_RUNTIME_DATA_DIR;
        // Switched on before any scene opens, because the EnterScene events are among those
        // checked.
        pelko::AnalyticsManager::Manager().ToggleAnalytics(true);
        pelko::RegisterPianoScene(engine().scenes());
        pelko::RegisterValsScene(engine().scenes());
        // Where every exit goes; what it shows is not the music scenes' concern.
        engine().scenes().Register("AdsScene", [](engine::Scene&) {});
        // Renders as much sound as each step lasts, so the audio clock keeps pace with the
        // simulated frames and clips advance without a sound device.
        driver.OnStep([this](float dt) { output.Render(dt); });
    }

    void Open(const char* scene) {
        ASSERT_TRUE(engine().scenes().LoadSceneNow(scene));
        driver.StepFor(1.5f);  // the curtain opens; until then it takes the touches
    }
    glm::vec2 CentreOf(const std::string& name) {
        // The centre is read from the laid-out rectangle at the moment of the call, so the taps
        // follow the interface wherever the scene puts it. The name must exist in the open scene.
        return engine()
            .Find(name)
            ->GetComponent<engine::ui::RectTransform>()
            ->ScreenRect()
            .center();
    }
    // Gives an empty name both for a source without a clip and for one that has stopped, so a
    // single comparison covers silence as well as the wrong clip.
    [[nodiscard]] static std::string Playing(const engine::AudioSource* source) {
        return source->clip != nullptr && source->isPlaying() ? source->clip->name() : "";
    }
    std::string Picture(const std::string& object) {
        const auto& sprite = engine().Find(object)->GetComponent<engine::ui::Image>()->sprite;
        return sprite ? sprite->name : "";
    }
    [[nodiscard]] std::string LastEvent() const {
        return services.analytics.designEvents.empty() ? ""
                                                       : services.analytics.designEvents.back();
    }
    // The loudest sample heard since the last Clear.
    [[nodiscard]] float Heard() const {
        // Takes absolute values, because a wave swings below zero as far as above it.
        float peak = 0.0f;
        for (const float sample : output.recorded()) {
            peak = std::max(peak, std::fabs(sample));
        }
        return peak;
    }

    headless::HeadlessAudioOutput output{engine().audio()};
};

TEST_F(MusicScenesTest, TapsPlayKeysWithSeveralFingersAndASongLightsItsKeys) {
    Open(pelko::kPianoScene);
    auto* piano = engine().FindObjectOfType<MusicUiController>();
    ASSERT_NE(piano, nullptr);
    EXPECT_THAT(services.analytics.designEvents, testing::Contains("EnterScene:Music"));
    for (const auto& clip : piano->keyClips) {
        ASSERT_NE(clip, nullptr);
        EXPECT_GT(clip->length(), 1.0f) << clip->name() << ": a rendered note with its ring";
    }

    // Drops what was rendered while the scene opened, so the peak measured below belongs to the
    // tapped key.
    output.Clear();
    driver.Tap(CentreOf("Key3"));
    // One frame is enough: a piano key sounds when the finger goes down, while the song buttons
    // below wait for the full click.
    driver.Step();
    EXPECT_EQ(Playing(piano->keyAudioSource1), "key_03");
    // Renders one more frame's worth of sound by hand, without stepping the engine, to show that
    // the note really reaches the output and is not merely marked as playing.
    output.Render(1.0f / 60.0f);
    EXPECT_GT(Heard(), 0.05f) << "the note is in the mixer's next output";

    // Two fingers down in the same frame: both keys sound, one on each source.
    driver.TouchDown(1, CentreOf("Key5"));
    driver.TouchDown(2, CentreOf("Key12"));
    driver.Step();
    // Which finger gets which source is left open, so the two names are gathered and compared
    // without order.
    const std::vector<std::string> both{Playing(piano->keyAudioSource1),
                                        Playing(piano->keyAudioSource2)};
    EXPECT_THAT(both, testing::UnorderedElementsAre("key_05", "key_12"));
    // Both fingers are lifted and a frame passes before the song is tapped, so these touches
    // cannot mix with that click.
    driver.TouchUp(1, CentreOf("Key5"));
    driver.TouchUp(2, CentreOf("Key12"));
    driver.Step();

    // Song 1 starts on key 10 at once: lit in the frame of the tap, sounded in the next.
    driver.Tap(CentreOf("Song1"));
    driver.Step(2);  // down, then up: the click
    EXPECT_TRUE(piano->isPlayingSong);
    EXPECT_EQ(Picture("Song1"), "button_1_on");
    EXPECT_EQ(LastEvent(), "Interaction:Music:TubeSongSelected:1");
    // The glow objects count from zero, so key 10 is at index 9.
    EXPECT_TRUE(piano->glowObjects[9]->activeSelf());
    // The song source is still silent in this frame, which pins down the order: the light comes
    // first and the note one frame later.
    EXPECT_EQ(Playing(piano->songAudioSource1), "");
    driver.Step();
    // The light lasts a single frame here: it goes out in the same step that starts the note.
    EXPECT_FALSE(piano->glowObjects[9]->activeSelf());
    EXPECT_EQ(Playing(piano->songAudioSource1), "key_10");
    driver.StepFor(1.0f);
    EXPECT_EQ(piano->chosedSong.size(), 52u);
    // A second has passed since the tap, time enough for the animator to reach the dance state and
    // for the particles that go with it to start.
    EXPECT_TRUE(piano->animator->IsInState(0, "Vals"));
    EXPECT_TRUE(piano->particleSystem->isEmitting()) << "the dance throws the notes";

    // The lit button again stops the song, without a second analytics event.
    const auto events = services.analytics.designEvents.size();
    driver.Tap(CentreOf("Song1"));
    // Two frames make the click and the third leaves room for the animator to return to idle.
    driver.Step(3);
    EXPECT_FALSE(piano->isPlayingSong);
    EXPECT_EQ(Picture("Song1"), "button_1_off");
    // The count taken before the tap is compared, because the last event alone could not reveal a
    // repeated one with the same text.
    EXPECT_EQ(services.analytics.designEvents.size(), events);
    EXPECT_TRUE(piano->animator->IsInState(0, "Idle"));
}

TEST_F(MusicScenesTest, ASongPlayedToItsEndTurnsItsButtonOffAndTheDanceStops) {
    Open(pelko::kPianoScene);
    auto* piano = engine().FindObjectOfType<MusicUiController>();
    driver.Tap(CentreOf("Song4"));
    // Two seconds in, the song must be running and the figure dancing. Otherwise the stopped state
    // checked later would prove nothing.
    driver.StepFor(2.0f);
    ASSERT_TRUE(piano->isPlayingSong);
    ASSERT_TRUE(piano->animator->IsInState(0, "Vals"));
    // That makes 11 s since the tap, about 1.4 s after the last note, which leaves time for the
    // button and the dance to change back.
    driver.StepFor(9.0f);  // song 4's last note is at 9.599 s
    EXPECT_FALSE(piano->isPlayingSong);
    EXPECT_EQ(Picture("Song4"), "button_4_off");
    EXPECT_TRUE(logs.Contains("stop bitch"));
    EXPECT_TRUE(piano->animator->IsInState(0, "Idle"));
    EXPECT_FALSE(piano->particleSystem->isEmitting());
    driver.StepFor(3.0f);
    EXPECT_FALSE(piano->isPlayingSong) << "no replay";
    // The index is back at the start, so the next song begins with its first note.
    EXPECT_EQ(piano->keyIndex, 0);
}

TEST_F(MusicScenesTest, WaltzButtonsSwitchTheRecordingsAndKeepFlagsAndPicturesInStep) {
    Open(pelko::kValsScene);
    auto* waltz = engine().FindObjectOfType<pelko::ValsUiControler>();
    ASSERT_NE(waltz, nullptr);
    // The table of waltzes and the scene's buttons must match one to one, since the checks below
    // pair them by number.
    ASSERT_EQ(waltz->botones.size(), pelko::kWaltzes.size());
    EXPECT_THAT(services.analytics.designEvents, testing::Contains("EnterScene:Vals"));
    for (const auto& button : waltz->botones) {
        ASSERT_NE(button.audioClip, nullptr);
        EXPECT_GT(button.audioClip->length(), 15.0f) << button.audioClip->name();
    }
    auto* animator = waltz->characterAanimator;
    // The rows run in order on one scene, each starting from the state the previous one left. Row
    // two switches from one waltz straight to another; row three taps the lit button, which stops
    // everything while the last event still names daisy_bell; the rows after it show that playing
    // resumes.
    const struct {
        int tap;
        int on;  // the button left on, 0 for none
        const char* playing;
        const char* state;
        const char* reported;
    } taps[] = {{1, 1, "blue_danube", "Vals", "blue_danube"},
                {2, 2, "daisy_bell", "Vals", "daisy_bell"},
                {2, 0, "", "Idle", "daisy_bell"},
                {3, 3, "my_bonnie", "Vals", "my_bonnie"},
                {1, 1, "blue_danube", "Vals", "blue_danube"}};
    for (const auto& step : taps) {
        driver.Tap(CentreOf("Waltz" + std::to_string(step.tap)));
        driver.Step(3);
        SCOPED_TRACE("tap on " + std::to_string(step.tap));
        EXPECT_EQ(Playing(waltz->audioSource), step.playing);
        EXPECT_TRUE(animator->IsInState(0, step.state)) << animator->CurrentStateName(0);
        EXPECT_EQ(LastEvent(), std::string("Interaction:Vals:ButtonPressed:") + step.reported);
        // Goes through all the buttons and not just the tapped one, because switching must also
        // turn the previous one off. The on state is kept in three places, the controller's entry,
        // the button's own flag and its picture, and all three must agree.
        for (std::size_t i = 0; i < waltz->botones.size(); ++i) {
            const int number = static_cast<int>(i) + 1;
            const std::string name = "Waltz" + std::to_string(number);
            const bool on = number == step.on;
            EXPECT_EQ(waltz->botones[i].isOn, on) << name;
            EXPECT_EQ(engine().Find(name)->GetComponent<pelko::SwitchButton>()->isOn, on) << name;
            EXPECT_EQ(Picture(name), "button_" + std::to_string(number) + (on ? "_on" : "_off"));
        }
    }
    EXPECT_TRUE(waltz->particulasNotas->isEmitting());
    // A recording plays on past its end until a button stops it.
    driver.StepFor(40.0f);
    // The last row left blue_danube on, and no tap has come since.
    EXPECT_EQ(Playing(waltz->audioSource), "blue_danube");
}

TEST_F(MusicScenesTest, TheDancerIsTheFigureWithoutItsPacifier) {
    for (const char* scene : {pelko::kPianoScene, pelko::kValsScene}) {
        SCOPED_TRACE(scene);
        Open(scene);
        const engine::GameObject* pacifier = engine().Find("Pacifier");
        ASSERT_NE(pacifier, nullptr) << "the figure is the character model";
        // The pacifier object stays in the model and only its renderer is off, so a lookup by name
        // still finds it.
        EXPECT_FALSE(pacifier->GetComponent<engine::MeshRenderer>()->enabled());
    }
}

TEST_F(MusicScenesTest, TheBackKeyLeavesThroughTheCurtainForTheAdScene) {
    for (const char* scene : {pelko::kPianoScene, pelko::kValsScene}) {
        SCOPED_TRACE(scene);
        Open(scene);
        // Emptied before each pass, so the value the piano scene wrote cannot satisfy the check
        // for the waltz scene.
        pelko::DataManager::Manager().nextScene = "";
        driver.PressBack();
        // The key has been handled by now, yet the old scene must still be active: a change made
        // at once would cut off the curtain.
        driver.Step(2);
        EXPECT_EQ(engine().scenes().activeName(), scene) << "the curtain closes first";
        driver.StepFor(3.0f);
        EXPECT_EQ(engine().scenes().activeName(), "AdsScene");
        // The ad scene is a stop on the way, and this field holds the scene to follow it.
        EXPECT_EQ(pelko::DataManager::Manager().nextScene, "TalkingScene");
    }
}

TEST_F(MusicScenesTest, UnderATopBannerEachScreenMovesItsInterfaceOnce) {
    // The configuration is optional, so an object has to be put in before its banner flag can be
    // set. All these values are in place before a scene opens, as the interface is moved while it
    // opens.
    pelko::DataManager::Manager().adsConfig = pelko::ModelAdsConfig{};
    pelko::DataManager::Manager().adsConfig->hasBanner = true;
    pelko::AdsLoader::Get().isBannerTop = true;
    pelko::AdsLoader::Get().bannerViewHeight = 168.0f;
    // The excess over the 1920-pixel screen is what the system keeps: 2080 - 1920 = 160.
    services.device.systemHeight = 2080;  // 160 pixels kept by the system
    for (const char* scene : {pelko::kPianoScene, pelko::kValsScene}) {
        SCOPED_TRACE(scene);
        Open(scene);
        // The canvas is 1920 units for 1920 pixels: pixels and units are the same here.
        EXPECT_NEAR(
            engine().Find("MainUi")->GetComponent<engine::ui::RectTransform>()->anchoredPosition.y,
            -168.0f, 1e-3f);
        // The main interface moves down by the banner's 168 and the keys move up by the system's
        // 160. Applied twice, the offsets would be -336 and 320, so these values also prove that
        // each move happens once.
        EXPECT_NEAR(
            engine().Find("KeyUi")->GetComponent<engine::ui::RectTransform>()->anchoredPosition.y,
            160.0f, 1e-3f);
    }
}

}  // namespace
