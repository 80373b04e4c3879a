/*
 * Taps the song buttons of ValsUiControler on the headless engine and checks that everything a tap
 * changes agrees. The fixture builds a canvas with three song buttons, each with a clip and a
 * picture toggle of its own. A tap travels through the event system to the button, where the
 * controller and the toggle react separately. The tests then compare the controller's flags with
 * the pictures, the animator triggers, the playing clip and the analytics events. Each test runs
 * one frame before its first tap.
 */
#include <gmock/gmock.h>

#include "core/analytics_manager.h"
#include "engine/animation/animator.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/render/particle_system.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_system.h"
#include "music/buttons.h"
#include "music/vals_ui_controler.h"
#include "support/headless_test.h"

namespace {

class WaltzTest : public testing_support::HeadlessTest {
  protected:
    WaltzTest() {
        pelko::AnalyticsManager::Manager().ToggleAnalytics(true);
        // Holds back waking until the constructor ends, by which time the controller has its audio
        // source, character and song list.
        auto batch = engine().DeferAwake();
        auto& canvasObject = Object("Canvas");
        canvasObject.AddComponent<engine::ui::Canvas>();
        // Needed because these tests tap the screen instead of calling the controller directly.
        canvasObject.AddComponent<engine::ui::EventSystem>();
        auto& character = Object("Pelko");
        animator = &character.AddComponent<engine::Animator>();
        notes = &character.AddComponent<engine::ParticleSystem>();
        waltz = &canvasObject.AddComponent<pelko::ValsUiControler>();
        waltz->audioSource = &Object("Music").AddComponent<engine::AudioSource>();
        waltz->characterAanimator = animator;
        waltz->particulasNotas = notes;
        for (int i = 0; i < 3; ++i) {
            auto& object = engine().CreateObject("Song" + std::to_string(i + 1), &canvasObject);
            auto& rect = object.AddComponent<engine::ui::RectTransform>();
            rect.sizeDelta = {200.0f, 200.0f};
            // Centres lie at -300, 0 and 300 and each button is 200 wide, so 100 units stay free
            // between neighbours and a tap on a centre reaches one button only.
            rect.anchoredPosition = {-300.0f + 300.0f * static_cast<float>(i), 0.0f};
            object.AddComponent<engine::ui::Image>();
            auto& button = object.AddComponent<engine::ui::Button>();
            // Keeps its own isOn, apart from the flag in `botones`; the two can drift apart, which
            // is what the tests look for.
            object.AddComponent<pelko::SwitchButton>();
            waltz->botones.push_back(
                {&button,
                 engine::AudioClip::Create("waltz_" + std::to_string(i + 1), 48000, 2, 48000)});
        }
    }

    // A real tap, so each button's picture toggle hears it too.
    void Tap(int song) {
        // `song` counts from 1. The position is read from the laid-out rectangle at the time of
        // the tap, so buttons added by a test work too.
        const auto rect = waltz->botones[static_cast<std::size_t>(song - 1)]
                              .boton->gameObject()
                              .GetComponent<engine::ui::RectTransform>()
                              ->ScreenRect();
        driver.Tap(rect.center());
        driver.Step(2);
    }

    [[nodiscard]] std::vector<bool> Flags() const {
        std::vector<bool> flags;
        for (const auto& b : waltz->botones) {
            flags.push_back(b.isOn);
        }
        return flags;
    }
    // Every button in the list must have a SwitchButton, as the result of GetComponent is used
    // unchecked. The test with a plain button therefore compares Flags() only.
    [[nodiscard]] std::vector<bool> Pictures() const {
        std::vector<bool> on;
        for (const auto& b : waltz->botones) {
            on.push_back(b.boton->gameObject().GetComponent<pelko::SwitchButton>()->isOn);
        }
        return on;
    }

    pelko::ValsUiControler* waltz = nullptr;
    engine::Animator* animator = nullptr;
    engine::ParticleSystem* notes = nullptr;
};

// The taps cover a first start, a change of song, a second tap that turns the playing song off, a
// start from silence and a change back to an earlier song.
TEST_F(WaltzTest, FlagsPicturesTriggersAndReportsStayInStep) {
    driver.Step();
    const struct {
        int tap;
        std::vector<bool> on;
        const char* trigger;
        const char* playing;
    } steps[] = {
        {1, {true, false, false}, "Vals", "waltz_1"}, {2, {false, true, false}, "Vals", "waltz_2"},
        {2, {false, false, false}, "Idle", ""},       {3, {false, false, true}, "Vals", "waltz_3"},
        {1, {true, false, false}, "Vals", "waltz_1"},
    };
    for (const auto& step : steps) {
        // Both triggers are cleared before each tap; otherwise one left from an earlier step would
        // satisfy the check.
        animator->ResetTrigger("Vals");
        animator->ResetTrigger("Idle");
        Tap(step.tap);
        EXPECT_EQ(Flags(), step.on) << "after a tap on " << step.tap;
        EXPECT_EQ(Pictures(), step.on) << "after a tap on " << step.tap;
        EXPECT_TRUE(animator->IsTriggerSet(step.trigger));
        const auto* source = waltz->audioSource;
        // The clip's name is read only while the source plays; silence counts as an empty name.
        EXPECT_EQ(source->isPlaying() ? source->clip->name() : "", step.playing);
    }
    // The list must match exactly and in order. Song 2 appears twice because the tap that turns it
    // off is reported just like the one that turned it on.
    EXPECT_THAT(services.analytics.designEvents,
                testing::ElementsAre("EnterScene:Vals", "Interaction:Vals:ButtonPressed:waltz_1",
                                     "Interaction:Vals:ButtonPressed:waltz_2",
                                     "Interaction:Vals:ButtonPressed:waltz_2",
                                     "Interaction:Vals:ButtonPressed:waltz_3",
                                     "Interaction:Vals:ButtonPressed:waltz_1"));
}

TEST_F(WaltzTest, TheBackKeyLeavesThroughTheCurtainWithTheSongStillPlaying) {
    auto& curtainPicture = Object("Transition");
    waltz->imagenTransicion = &curtainPicture;
    driver.Step();
    Tap(2);
    // Hidden by hand, so finding it active afterwards proves that the back key brought the curtain
    // up.
    curtainPicture.SetActive(false);
    driver.PressBack();
    driver.Step(2);
    EXPECT_TRUE(curtainPicture.activeSelf());
    EXPECT_TRUE(waltz->audioSource->isPlaying());
}

}  // namespace

TEST_F(WaltzTest, AButtonWithoutItsPictureToggleIsSkippedWithALogLine) {
    auto& object = engine().CreateObject("Plain", engine().Find("Canvas"));
    auto& rect = object.AddComponent<engine::ui::RectTransform>();
    rect.sizeDelta = {200.0f, 200.0f};
    // Spans 300 to 500 in height, clear of the other buttons, which reach up to 100.
    rect.anchoredPosition = {0.0f, 400.0f};
    object.AddComponent<engine::ui::Image>();
    waltz->botones.push_back({&object.AddComponent<engine::ui::Button>(),
                              engine::AudioClip::Create("waltz_4", 48000, 2, 48000)});
    driver.Step();
    Tap(4);
    Tap(2);
    // The tap on song 2 still clears the flag of song 4 and starts its own clip, so a missing
    // toggle does not hold up the rest of the handling.
    EXPECT_EQ(Flags(), (std::vector<bool>{false, true, false, false}));
    EXPECT_TRUE(logs.Contains("Waltz: song button 4 has no picture toggle; its picture stays"));
    EXPECT_EQ(waltz->audioSource->clip->name(), "waltz_2");
}
