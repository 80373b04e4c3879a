#include "music/buttons.h"

#include <gmock/gmock.h>

#include <fstream>

#include "core/analytics_manager.h"
#include "core/event_manager.h"
#include "engine/render/particle_system.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"
#include "music/activa_notas.h"
#include "music/button_scroll_controller.h"
#include "music/switch_sprite_button.h"
#include "support/headless_test.h"
#include "support/temp_folder.h"

namespace {

using pelko::ButtonType;
using pelko::EventManager;
using pelko::Evento;
using pelko::SwitchMusicButton;
using testing::ElementsAre;

// Stands where the piano would: notes what the song buttons ask of it.
class PianoEar : public engine::Component {
  public:
    // Both requests end up in one list, so a test can see that a stop came before the play that
    // followed it.
    PianoEar() {
        Handles<&PianoEar::PlayPianoSong>("PlayPianoSong");
        Handles<&PianoEar::StopPianoSong>("StopPianoSong");
    }
    void PlayPianoSong(std::int32_t song) { heard.push_back("play " + std::to_string(song)); }
    void StopPianoSong() { heard.push_back("stop"); }
    std::vector<std::string> heard;

  protected:
    void Awake() override {
        EventManager::Manager().Listen(this, Evento::PLAY_PIANO_SONG);
        EventManager::Manager().Listen(this, Evento::STOP_PIANO_SONG);
    }
};

// Gives every test the same six button pictures, analytics switched on and a listening piano; the
// buttons themselves are made by each test.
class MusicButtonsTest : public testing_support::HeadlessTest {
  protected:
    MusicButtonsTest() {
        // The folder has to exist first, as opening a file for writing does not create it.
        std::filesystem::create_directories(data / "Sprite");
        std::ofstream map(data / "Sprite/normal_sprite.json");
        map << R"({"width": 600, "height": 200, "sprites": {)";
        // Each button has a 100 pixel column, with "off" at y 0 and "on" at y 100. Button 3 starts
        // at x 200, so its pictures are [200, 0, 100, 100] and [200, 100, 100, 100].
        for (int i = 1; i <= 6; ++i) {
            map << "\"button_" << i << "_off\": [" << (i - 1) * 100 << ", 0, 100, 100], ";
            if (i != 4) {  // button_4 has no "on" picture
                map << "\"button_" << i << "_on\": [" << (i - 1) * 100 << ", 100, 100, 100], ";
            }
        }
        // Every entry written by the loop ends in a comma, which JSON does not allow after the
        // last one; this entry closes the list.
        map << R"("extra": [0, 0, 1, 1]}})";
        // Closing writes out what is still buffered, so the map is complete on disk before a
        // button reads it.
        map.close();
        services.device.dataPath = data.path().string();
        pelko::AnalyticsManager::Manager().ToggleAnalytics(true);
        piano = &Object("Piano").AddComponent<PianoEar>();
    }

    // Song and type are set only after the component is added, so the caller has to step once
    // before pressing. The Image goes on the same object, where the button finds its background
    // without being given it.
    SwitchMusicButton& SongButton(int song, ButtonType type) {
        auto& object = Object("Song" + std::to_string(song));
        object.AddComponent<engine::ui::Image>();
        auto& button = object.AddComponent<SwitchMusicButton>();
        button.songNumber = song;
        button.buttonType = type;
        return button;
    }

    static std::string Shown(const engine::ui::Image* image) {
        // An image without a sprite reads as an empty name, so tests can also check that nothing
        // was set.
        return image->sprite ? image->sprite->name : "";
    }

    // Lasts as long as the fixture, so the sheet stays readable for the whole test.
    testing_support::TempFolder data;
    PianoEar* piano = nullptr;
};

// Pressing an unlit button sends a stop and then its own play, so song 1 is silenced before song 3
// begins. The press on the third also turns the first one off.
TEST_F(MusicButtonsTest, OneSongAtATime) {
    auto& first = SongButton(1, ButtonType::button_1);
    auto& third = SongButton(3, ButtonType::button_3);
    driver.Step();

    first.SwitchButton();
    third.SwitchButton();
    EXPECT_FALSE(first.isOn);
    EXPECT_EQ(Shown(first.background), "button_1_off");
    EXPECT_TRUE(third.isOn);
    EXPECT_EQ(Shown(third.background), "button_3_on");
    EXPECT_THAT(piano->heard, ElementsAre("stop", "play 1", "stop", "play 3"));

    third.SwitchButton();  // the lit one: stop, and no report
    EXPECT_FALSE(third.isOn);
    EXPECT_EQ(Shown(third.background), "button_3_off");
    EXPECT_THAT(piano->heard.back(), "stop");
    // Two entries for three presses: only turning a song on is reported.
    EXPECT_THAT(services.analytics.designEvents,
                ElementsAre("Interaction:Music:TubeSongSelected:1",
                            "Interaction:Music:TubeSongSelected:3"));
}

// Button 4 has an "off" picture but no "on" one. Its state has to follow the presses all the same,
// or it would stay lit when another song starts.
TEST_F(MusicButtonsTest, AMissingPictureKeepsThePictureOnShowAndTheButtonStillTurnsOff) {
    auto& lacking = SongButton(4, ButtonType::button_4);
    auto& other = SongButton(2, ButtonType::button_2);
    driver.Step();
    EXPECT_TRUE(
        logs.Contains("Sprite sheet \"Sprite/normal_sprite\" has no picture \"button_4_on\""));
    // Puts a known picture on show first; otherwise a picture that was kept could not be told from
    // one that was never set.
    lacking.background->sprite = lacking.spriteOff;
    lacking.SwitchButton();
    EXPECT_TRUE(lacking.isOn);
    EXPECT_EQ(Shown(lacking.background), "button_4_off");
    other.SwitchButton();
    EXPECT_FALSE(lacking.isOn);
}

TEST_F(MusicButtonsTest, SwitchAndPressedPicturesComeFromTheSheet) {
    auto& plain = Object("Plain");
    auto& plainImage = plain.AddComponent<engine::ui::Image>();
    auto& plainButton = plain.AddComponent<engine::ui::Button>();
    auto& buttons = plain.AddComponent<pelko::Buttons>();
    // Buttons is handed its image here, while the SwitchButton below gets no background and finds
    // the Image on its own object.
    buttons.background = &plainImage;
    buttons.buttonType = ButtonType::button_5;

    auto& toggle = Object("Toggle");
    toggle.AddComponent<engine::ui::Image>();
    auto& switchButton = toggle.AddComponent<pelko::SwitchButton>();
    switchButton.buttonType = ButtonType::button_6;
    driver.Step();

    EXPECT_EQ(Shown(&plainImage), "button_5_off");
    // Stops here when there is no pressed picture, because the next line reads through the
    // optional.
    ASSERT_TRUE(plainButton.pressedSprite.has_value());
    EXPECT_EQ(plainButton.pressedSprite->name, "button_5_on");
    EXPECT_EQ(Shown(switchButton.background), "");  // what the scene set stays
    // The first click turns it on and shows the "on" picture; the second returns to "off", so isOn
    // ends false.
    switchButton.SwitchButtonClick();
    EXPECT_EQ(Shown(switchButton.background), "button_6_on");
    switchButton.SwitchButtonClick();
    EXPECT_EQ(Shown(switchButton.background), "button_6_off");
    EXPECT_FALSE(switchButton.isOn);
    // Read once for every button.
    EXPECT_EQ(engine::ui::SpriteSheet::Shared(data.path(), "Sprite/normal_sprite"),
              engine::ui::SpriteSheet::Shared(data.path(), "Sprite/normal_sprite"));
}

TEST_F(MusicButtonsTest, AJukeboxSongResetsTheSpriteToggle) {
    auto& object = Object("Jukebox");
    auto& image = object.AddComponent<engine::ui::Image>();
    object.AddComponent<engine::ui::Button>();
    auto& toggle = object.AddComponent<pelko::SwitchSpriteButton>();
    toggle.sprite1 = engine::ui::Sprite{"one", "a.png"};
    toggle.sprite2 = engine::ui::Sprite{"two", "a.png"};
    driver.Step();
    toggle.Switch();
    EXPECT_EQ(Shown(&image), "two");
    // Sent while the second sprite is showing, since from the first one the reset would not be
    // visible.
    EventManager::Manager().Send(Evento::PLAY_JUKEBOX_SONG);
    EXPECT_EQ(Shown(&image), "one");
    EXPECT_TRUE(toggle.isSprite1);
    // Going to "two" again shows that the event reset the toggle's state as well as its picture;
    // with a stale state this press would lead back to "one".
    toggle.Switch();
    EXPECT_EQ(Shown(&image), "two");
}

TEST_F(MusicButtonsTest, ScrollArrowsShowWhereThereIsMoreToSee) {
    auto& canvas = Object("Canvas");
    canvas.AddComponent<engine::ui::Canvas>();
    auto& row = engine().CreateObject("Row", &canvas);
    row.AddComponent<engine::ui::RectTransform>().sizeDelta = {1000.0f, 200.0f};
    auto& content =
        engine().CreateObject("Content", &row).AddComponent<engine::ui::RectTransform>();
    // Content of 3000 in a row of 1000 leaves 2000 to scroll, so position 0.5 has 1000 hidden on
    // each side and both arrows belong on screen.
    content.sizeDelta = {3000.0f, 200.0f};
    auto& scroll = row.AddComponent<engine::ui::ScrollRect>();
    scroll.content = &content;
    auto& left = engine().CreateObject("Left", &canvas);
    auto& right = engine().CreateObject("Right", &canvas);
    auto& arrows = row.AddComponent<pelko::PelkoDance::ButtonScrollController>();
    arrows.ArrowLeft = &left;
    arrows.ArrowRight = &right;
    driver.Step();

    const struct {
        float position;
        bool left, right;
    } cases[] = {{0.0f, false, true}, {0.5f, true, true}, {1.0f, true, false}, {0.5f, true, true}};
    for (const auto& c : cases) {
        scroll.SetHorizontalNormalizedPosition(c.position);
        // The arrows are read only after a frame has passed with the new position.
        driver.Step();
        EXPECT_EQ(left.activeSelf(), c.left) << c.position;
        EXPECT_EQ(right.activeSelf(), c.right) << c.position;
    }
}

TEST_F(MusicButtonsTest, TheNotesStartWhenTheAnimationAsks) {
    auto& object = Object("Pelko");
    auto& notes = object.AddComponent<engine::ParticleSystem>();
    auto& trigger = object.AddComponent<pelko::Activa_Notas>();
    trigger.Particle_Music = &notes;
    driver.Step();
    // Without this check, particles that were already playing on their own would pass the test
    // too.
    EXPECT_FALSE(notes.isPlaying());
    trigger.ActivarNotas();
    EXPECT_TRUE(notes.isPlaying());
}

}  // namespace
