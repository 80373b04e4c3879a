/*
 * Answers piano events and times the songs by polling in Update. PLAY_PIANO_SONG only sets up the
 * playing state; each frame then takes at most one step of the current note, first lighting its
 * key and later sounding it. When the notes run out, Update switches off the song's lit button,
 * whose stop event comes back to StopPianoSong. Leaving takes two steps: BackButtonListener sends
 * TRANSITION_OUT, and Exit loads the next scene once EXIT arrives.
 */
#include "music/music_ui_controller.h"

#include <algorithm>
#include <string>

#include "ads/ads_transition.h"
#include "core/analytics_manager.h"
#include "core/data_manager.h"
#include "core/event_manager.h"
#include "engine/animation/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/render/particle_system.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "music/buttons.h"
#include "music/piano_songs.h"
#include "ui/scene_layout.h"

namespace pelko::PelkoMusic {

MusicUiController::MusicUiController() {
    auto songs = MakeBuiltInSongs();
    song1 = std::move(songs.song1);
    song2 = std::move(songs.song2);
    song3 = std::move(songs.song3);
    song4 = std::move(songs.song4);
    song5 = std::move(songs.song5);
    Handles<&MusicUiController::PlayPianoKey>("PlayPianoKey");
    Handles<&MusicUiController::PlayPianoSong>("PlayPianoSong");
    Handles<&MusicUiController::StopPianoSong>("StopPianoSong");
    Handles<&MusicUiController::Exit>("Exit");
}

void MusicUiController::Awake() {
    // The banner-aware layout waits for the first frame, with the rest of the set-up.
    if (backButton != nullptr) {
        // The callback holds a handle instead of this, so a click does nothing once the handle no
        // longer yields a controller.
        backButton->onClick.push_back([self = HandleAs<MusicUiController>()] {
            if (auto* controller = self.Get()) {
                controller->BackButtonListener();
            }
        });
    }
}

void MusicUiController::Start() {
    // With all its references the base has already moved mainUi under a top banner and
    // bottomUi over the reserved space; moving them again would leave a gap of the same size.
    const bool laidOutByBase = mainUi != nullptr && bottomUi != nullptr && canvas != nullptr;
    ScreenBannerManager::Awake();
    // Filled in only after laidOutByBase was read: a canvas found here leaves that flag false, so
    // both moves below still run.
    if (canvas == nullptr) {
        canvas = gameObject().GetComponentInParent<engine::ui::Canvas>();
    }
    if (canvas != nullptr) {
        if (mainUi != nullptr && !laidOutByBase) {
            MoveUnderTopBanner(*mainUi, *canvas);
        }
        // A keyUi that is not bottomUi still has to be moved after the base's layout, which covers
        // only mainUi and bottomUi.
        if (keyUi != nullptr && (!laidOutByBase || keyUi != bottomUi)) {
            MoveAboveSystemSpace(*keyUi, *canvas, input().screenHeight());
        }
    }
    // These are copies, so changing song1 to song5 after this point does not change what is
    // played. Song n sits at index n - 1.
    allSongs = {song1, song2, song3, song4, song5};
    auto& bus = EventManager::Manager();
    bus.Listen(this, Evento::PLAY_PIANO_KEY);
    bus.Listen(this, Evento::PLAY_PIANO_SONG);
    bus.Listen(this, Evento::STOP_PIANO_SONG);
    bus.Listen(this, Evento::EXIT);
    if (imagenTransicion != nullptr) {
        imagenTransicion->SetActive(true);
    }
    bus.Send(Evento::TRANSITION_IN);
    AnalyticsManager::Manager().SendEnterSceneEvent(Scene::Music);
}

// Flips useFirst in the caller's own flag, so touched keys and song notes alternate independently.
// The flag flips even when there is nothing to play. The index counts from 0 and must be below
// kKeys, which both callers ensure; the log adds 1 to get back to the key number.
void MusicUiController::PlayClip(engine::AudioSource* first, engine::AudioSource* second,
                                 bool& useFirst, int index) {
    engine::AudioSource* source = useFirst ? first : second;
    useFirst = !useFirst;
    const auto& clip = keyClips[static_cast<std::size_t>(index)];
    if (source == nullptr || clip == nullptr) {
        engine::log::Warning("Piano: no sound for key " + std::to_string(index + 1));
        return;
    }
    source->clip = clip;
    source->Play();
}

void MusicUiController::PlayPianoKey(std::int32_t key) {
    if (key < 1 || key > kKeys) {
        engine::log::Warning("Piano: there is no key " + std::to_string(key));
        return;
    }
    PlayClip(keyAudioSource1, keyAudioSource2, isKeyAudiosource1, key - 1);
}

// Sets up the state that Update reads and sounds nothing itself. A key still lit from an earlier
// song is not put out here: the stop that SwitchMusicButton sends before its play event does that.
void MusicUiController::PlayPianoSong(std::int32_t song) {
    if (song < 1 || song > static_cast<int>(allSongs.size())) {
        engine::log::Warning("Piano: there is no song " + std::to_string(song));
        return;
    }
    engine::log::Info("dance bitch");
    if (animator != nullptr) {
        animator->SetTrigger("Vals");
    }
    currentSong = song;
    keyIndex = 0;
    // A song that was stopped while a key was lit starts with its first key lit again.
    isGlowed = false;
    chosedSong = allSongs[static_cast<std::size_t>(song - 1)];
    isPlayingSong = true;
    // The note times count from this moment.
    startTimeSong = time().time();
}

void MusicUiController::StopPianoSong() {
    // Stops also arrive when nothing is playing, such as the one sent before a first song; the
    // check keeps those from triggering Idle again.
    if (isPlayingSong) {
        if (animator != nullptr) {
            animator->SetTrigger("Idle");
        }
        if (particleSystem != nullptr) {
            particleSystem->Stop();
        }
    }
    isPlayingSong = false;
    isGlowed = false;
    HideGlows();
    keyIndex = 0;
}

void MusicUiController::HideGlows() {
    for (int i = 0; i < kKeys; ++i) {
        SetGlow(i, false);
    }
}

void MusicUiController::SetGlow(int index, bool lit) {
    // A key without a glow object is skipped, so its notes still sound.
    if (auto* glow = glowObjects[static_cast<std::size_t>(index)]) {
        glow->SetActive(lit);
    }
}

void MusicUiController::Update() {
    if (isPlayingSong && currentSong <= static_cast<int>(allSongs.size())) {
        if (keyIndex < static_cast<int>(chosedSong.size())) {
            const PianoKey& note = chosedSong[static_cast<std::size_t>(keyIndex)];
            // For a song started at 10.0 with a note at 2.0, the default settings light the key
            // once the clock passes 11.9 and sound it once it passes 12.0. A larger
            // songSilenceVelocity spreads the notes out, while the glow's lead stays the same.
            float due = startTimeSong + note.Time * songSilenceVelocity;
            if (!isGlowed) {
                due -= timeGlowBeforeKey;
            }
            if (time().time() > due) {
                // The position in chords, not the key number, indexes keyClips and glowObjects:
                // with the default table key 5 gives index 4.
                const auto found = std::find(chords.begin(), chords.end(), note.Key);
                const int k = static_cast<int>(found - chords.begin());
                if (found == chords.end()) {
                    engine::log::Warning("Piano: a song note has no key " +
                                         std::to_string(note.Key));
                    // Stepping past an unknown key keeps the song going; otherwise keyIndex would
                    // stay on this note for good.
                    ++keyIndex;
                } else if (isGlowed) {
                    PlayClip(songAudioSource1, songAudioSource2, isSongAudiosource1, k);
                    SetGlow(k, false);
                    isGlowed = false;
                    // The next note is looked at in the next frame at the earliest, so two notes
                    // with the same time sound at least two frames apart: one frame lights the
                    // second, another plays it.
                    ++keyIndex;
                } else {
                    SetGlow(k, true);
                    isGlowed = true;
                }
            }
        } else {
            // Cleared before the button is switched, so the StopPianoSong this sets off skips its
            // own Idle trigger and the one below is the only one.
            isPlayingSong = false;
            keyIndex = 0;
            HideGlows();
            // The buttons must be listed in song order: song 3 turns off buttons[2].
            const auto index = static_cast<std::size_t>(currentSong - 1);
            SwitchMusicButton* button = index < buttons.size() ? buttons[index] : nullptr;
            if (button == nullptr) {
                engine::log::Warning("Piano: song " + std::to_string(currentSong) +
                                     " has no button to turn off");
            } else if (button->isOn) {
                // Only a lit button is switched: switching an unlit one would start the song.
                button->SwitchButton();
            }
            engine::log::Info("stop bitch");
            if (animator != nullptr) {
                animator->SetTrigger("Idle");
            }
            if (particleSystem != nullptr) {
                particleSystem->Stop();
            }
        }
    }
    if (input().BackKeyDown()) {
        BackButtonListener();
    }
}

void MusicUiController::BackButtonListener() {
    if (imagenTransicion != nullptr) {
        imagenTransicion->SetActive(true);
    }
    EventManager::Manager().Send(Evento::TRANSITION_OUT);
}

void MusicUiController::Exit() {
    EventManager::Manager().RemoveAllEvents();
    LoadThroughAdsScene(engine(), "TalkingScene");
}

}  // namespace pelko::PelkoMusic
