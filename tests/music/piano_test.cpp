/*
 * Checks the note tables of the five built-in songs, then drives MusicUiController in a small
 * scene put together by hand on the headless engine. The fixture fills in the controller's
 * references before anything awakes, and each controller test runs one frame before it touches a
 * key or a song. Songs are started by event, by direct call or through a song button. The driver
 * then advances time, and the outcome is read from the glow objects, the clips in the audio
 * sources, the animator triggers and the log.
 */
#include <gmock/gmock.h>

#include "core/analytics_manager.h"
#include "core/event_manager.h"
#include "engine/animation/animator.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/render/particle_system.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "music/buttons.h"
#include "music/music_ui_controller.h"
#include "music/piano_songs.h"
#include "support/headless_test.h"

namespace {

using pelko::EventManager;
using pelko::Evento;
using pelko::PelkoMusic::MusicUiController;

TEST(PianoSongs, FiveSongsOfTheAgreedShape) {
    const auto songs = pelko::MakeBuiltInSongs();
    const struct {
        // Refers into `songs`, so `songs` must stay alive as long as this table.
        const pelko::PianoSong& song;
        std::size_t notes;
        int firstKey;
        float firstTime;
        int lastKey;
        float lastTime;
    } cases[] = {
        {songs.song1, 52, 10, 0.0f, 3, 17.25f},  {songs.song2, 45, 5, 0.0f, 1, 17.99f},
        {songs.song3, 46, 6, 0.0f, 11, 30.461f}, {songs.song4, 30, 1, 0.799f, 6, 9.599f},
        {songs.song5, 64, 6, 0.423f, 6, 36.0f},
    };
    for (const auto& c : cases) {
        // Fatal on purpose: every expected count is above zero, so past this point front() and
        // back() have a note to return.
        ASSERT_EQ(c.song.size(), c.notes);
        EXPECT_EQ(c.song.front().Key, c.firstKey);
        EXPECT_FLOAT_EQ(c.song.front().Time, c.firstTime);
        EXPECT_EQ(c.song.back().Key, c.lastKey);
        EXPECT_FLOAT_EQ(c.song.back().Time, c.lastTime);
        for (std::size_t i = 0; i < c.song.size(); ++i) {
            EXPECT_GE(c.song[i].Key, 1);
            EXPECT_LE(c.song[i].Key, 13);
            // The first note has no note before it. A gap of at least 0.15 also proves that the
            // times strictly rise, so a song needs no sorting before it is played.
            if (i > 0) {
                const float gap = c.song[i].Time - c.song[i - 1].Time;
                EXPECT_GE(gap, 0.15f) << "note " << i << " of the song of " << c.notes;
                EXPECT_LE(gap, 1.8f) << "note " << i << " of the song of " << c.notes;
            }
        }
    }
}

class PianoTest : public testing_support::HeadlessTest {
  protected:
    PianoTest() {
        pelko::AnalyticsManager::Manager().ToggleAnalytics(true);
        // Lives until the constructor returns, so the controller does not awake with its
        // references half filled in.
        auto batch = engine().DeferAwake();
        auto& canvasObject = Object("Canvas");
        canvasObject.AddComponent<engine::ui::Canvas>();
        auto& main = engine().CreateObject("Main", &canvasObject);
        auto& mainRect = main.AddComponent<engine::ui::RectTransform>();
        auto& keys = engine().CreateObject("Keys", &canvasObject);
        auto& keysRect = keys.AddComponent<engine::ui::RectTransform>();
        auto& character = Object("Pelko");
        animator = &character.AddComponent<engine::Animator>();
        notes = &character.AddComponent<engine::ParticleSystem>();
        notes->rateOverTime = 8.0f;  // notes keep rising while a song plays
        piano = &canvasObject.AddComponent<MusicUiController>();
        piano->mainUi = &mainRect;
        piano->bottomUi = &keysRect;
        piano->keyUi = &keysRect;
        piano->animator = animator;
        piano->particleSystem = notes;
        // Walks the addresses of the four pointer fields, which gives each field an audio source
        // on an object of its own.
        for (auto** source : {&piano->keyAudioSource1, &piano->keyAudioSource2,
                              &piano->songAudioSource1, &piano->songAudioSource2}) {
            *source = &Object("Source").AddComponent<engine::AudioSource>();
        }
        for (int i = 0; i < MusicUiController::kKeys; ++i) {
            // Slot 0 holds key 1. The clip names are what Playing() returns, so "key10" in a test
            // means slot 9.
            piano->keyClips[static_cast<std::size_t>(i)] =
                engine::AudioClip::Create("key" + std::to_string(i + 1), 4800, 1, 48000);
            auto& glow = engine().CreateObject("Glow" + std::to_string(i + 1), &keys);
            // Starts dark, so a lit key can only be the controller's doing.
            glow.SetActive(false);
            piano->glowObjects[static_cast<std::size_t>(i)] = &glow;
        }
        for (int song = 1; song <= 5; ++song) {
            auto& button = Object("Song" + std::to_string(song));
            button.AddComponent<engine::ui::Image>();
            auto& songButton = button.AddComponent<pelko::SwitchMusicButton>();
            songButton.songNumber = song;
            // Pushed in song order: buttons[n - 1] belongs to song n.
            piano->buttons.push_back(&songButton);
        }
    }

    // Takes the 1-based key number, which must lie between 1 and kKeys.
    [[nodiscard]] bool Lit(int key) const {
        return piano->glowObjects[static_cast<std::size_t>(key - 1)]->activeSelf();
    }
    // Gives an empty string both for a source without a clip and for one that has stopped, so it
    // never reads the name of a missing clip.
    [[nodiscard]] static std::string Playing(const engine::AudioSource* source) {
        return source->clip != nullptr && source->isPlaying() ? source->clip->name() : "";
    }

    MusicUiController* piano = nullptr;
    engine::Animator* animator = nullptr;
    engine::ParticleSystem* notes = nullptr;
};

TEST_F(PianoTest, TheFirstNoteLightsItsKeyThenSoundsOnTheNextFrame) {
    driver.Step();
    EXPECT_THAT(services.analytics.designEvents, testing::Contains("EnterScene:Music"));
    EventManager::Manager().Send(Evento::PLAY_PIANO_SONG, engine::Payload{1});
    // No frame has run since Send, so the trigger must be set inside the event handler itself.
    EXPECT_TRUE(animator->IsTriggerSet("Vals"));
    driver.Step();
    EXPECT_TRUE(Lit(10));
    EXPECT_EQ(Playing(piano->songAudioSource1), "");
    driver.Step();
    EXPECT_FALSE(Lit(10));
    EXPECT_EQ(Playing(piano->songAudioSource1), "key10");
}

// The song's speed stretches the note time but not the lead of the glow. Key 1 is due at 0.799, so
// it lights at 0.699 for velocity 1 and at 1.498 for velocity 2.
TEST_F(PianoTest, ALateFirstNoteLightsATenthOfASecondEarlyAndSlowsWithTheSong) {
    for (float velocity : {1.0f, 2.0f}) {
        piano->songSilenceVelocity = velocity;
        driver.Step();
        piano->PlayPianoSong(4);
        const float start = engine().clock().time();
        while (!Lit(1)) {
            driver.Step(1, 0.001f);
        }
        // Frames last 0.001 s here, so the tolerance allows about two frames plus rounding.
        EXPECT_NEAR(engine().clock().time() - start, 0.799f * velocity - 0.1f, 0.0021f);
        while (Lit(1)) {
            driver.Step(1, 0.001f);
        }
        EXPECT_NEAR(engine().clock().time() - start, 0.799f * velocity, 0.0021f);
        // Puts the song back to its first note, so the second velocity starts from the same state.
        piano->StopPianoSong();
    }
}

// Each note takes two frames, one to light and one to sound, however late it is. The long frame
// lights note 0; the six after it sound 0, light 1, sound 1, light 2, sound 2 and light 3, which
// leaves keyIndex at 3.
TEST_F(PianoTest, NotesThatComeFasterThanFramesCatchUpOneStepAFrame) {
    driver.Step();
    piano->PlayPianoSong(1);
    driver.Step(1, 2.0f);  // the first seven notes are all due
    EXPECT_EQ(piano->keyIndex, 0);
    EXPECT_TRUE(piano->isGlowed);
    for (int frame = 0; frame < 6; ++frame) {
        driver.Step(1, 0.1f);
    }
    EXPECT_EQ(piano->keyIndex, 3);
}

// Key 3 goes to the first source, 5 to the second, and 7 back to the first, where it replaces 3.
// The song sources are separate, so touching keys does not cut into a song.
TEST_F(PianoTest, TouchedKeysAlternateBetweenTheirTwoSources) {
    driver.Step();
    for (int key : {3, 5, 7}) {
        EventManager::Manager().Send(Evento::PLAY_PIANO_KEY, engine::Payload{key});
    }
    EXPECT_EQ(Playing(piano->keyAudioSource1), "key7");
    EXPECT_EQ(Playing(piano->keyAudioSource2), "key5");
    EXPECT_EQ(Playing(piano->songAudioSource1), "");
}

TEST_F(PianoTest, ARestartedSongLightsItsFirstKeyBeforeItSounds) {
    driver.Step();
    piano->PlayPianoSong(1);
    driver.Step();
    ASSERT_TRUE(Lit(10));
    // Stops between the glow and the sound of the first note. If that half-played note survived
    // the stop, the restarted song would sound key 10 at once instead of lighting it first.
    piano->StopPianoSong();
    EXPECT_FALSE(Lit(10));
    EXPECT_EQ(piano->keyIndex, 0);
    EXPECT_TRUE(animator->IsTriggerSet("Idle"));
    piano->PlayPianoSong(1);
    driver.Step();
    EXPECT_TRUE(Lit(10));
    EXPECT_EQ(Playing(piano->songAudioSource1), "");
}

TEST_F(PianoTest, AtItsEndTheSongButtonTurnsOffAndTheCharacterRests) {
    driver.Step();
    piano->buttons[3]->SwitchButton();  // song 4 through its button
    ASSERT_TRUE(piano->buttons[3]->isOn);
    // Started by hand, so there is an emission for the end of the song to stop.
    notes->Play();
    // Cleared so that the check below can only see a trigger set after this point.
    animator->ResetTrigger("Idle");
    // The last note of song 4 is at 9.599, so 12 seconds run well past the end.
    driver.StepFor(12.0f, 1.0f / 30.0f);
    EXPECT_FALSE(piano->isPlayingSong);
    EXPECT_FALSE(piano->buttons[3]->isOn);
    EXPECT_TRUE(animator->IsTriggerSet("Idle"));
    EXPECT_FALSE(notes->isEmitting());
    EXPECT_TRUE(logs.Contains("stop bitch"));
    // Being the last event, it also shows that the end of the song reports nothing more.
    EXPECT_EQ(services.analytics.designEvents.back(), "Interaction:Music:TubeSongSelected:4");
    const int index = piano->keyIndex;
    driver.StepFor(2.0f, 1.0f / 30.0f);
    EXPECT_EQ(piano->keyIndex, index);  // no replay
}

// The numbers sit just outside the valid ranges, 1 to 13 for keys and 1 to 5 for songs. A refused
// number leaves a log line and changes no playback.
TEST_F(PianoTest, KeysAndSongsOutsideTheKeyboardAreIgnored) {
    driver.Step();
    for (int key : {0, 14}) {
        piano->PlayPianoKey(key);
    }
    for (int song : {0, 6}) {
        piano->PlayPianoSong(song);
    }
    EXPECT_FALSE(piano->isPlayingSong);
    EXPECT_EQ(Playing(piano->keyAudioSource1), "");
    EXPECT_TRUE(logs.Contains("Piano: there is no key 14"));
    EXPECT_TRUE(logs.Contains("Piano: there is no song 0"));
}

}  // namespace
