/*
 * Puts together the piano scene: the dancing figure with its backdrop, a thirteen-key keyboard,
 * five song buttons and the sounds. BuildScene makes the character and canvas first, then adds
 * MusicUiController to the canvas and fills its pointers, clips and glows as the parts are made.
 * MakeKey lays out one key and records its glow under the key's number. Keys and songs count from
 * 1 while the controller's arrays count from 0, so each store subtracts one.
 */
#include "scenes/music/piano_scene.h"

#include <array>
#include <string>

#include "engine/audio/audio_source.h"
#include "engine/game_object.h"
#include "engine/scene.h"
#include "engine/scene_manager.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "music/buttons.h"
#include "music/music_pointer_listener.h"
#include "music/music_ui_controller.h"
#include "scenes/music/music_character.h"
#include "scenes/music/music_scene_parts.h"
#include "ui/exit_curtain.h"
#include "ui/transition.h"

namespace pelko {
namespace {

using music::Rect;

// A colour for each note name, C to B, the same in both octaves, so a child can find a tune's
// keys again by colour.
constexpr std::array<engine::Color, 7> kNoteColours = {{{0.94f, 0.44f, 0.42f, 1.0f},
                                                        {0.97f, 0.65f, 0.26f, 1.0f},
                                                        {0.98f, 0.83f, 0.30f, 1.0f},
                                                        {0.42f, 0.75f, 0.42f, 1.0f},
                                                        {0.23f, 0.72f, 0.69f, 1.0f},
                                                        {0.36f, 0.66f, 0.91f, 1.0f},
                                                        {0.60f, 0.53f, 0.84f, 1.0f}}};

// Seven keys and six gaps take 7 * 146 + 6 * 8 = 1070 of the keyboard's 1080 units, so a wider key
// or gap needs the row worked out again.
constexpr glm::vec2 kKeySize{146.0f, 330.0f};
constexpr float kKeyGap = 8.0f;

// Key `key` (1..13): keys 1 to 7 (C4..B4) on the lower row, 8 to 13 (C5..A5) above.
void MakeKey(engine::Scene& scene, engine::GameObject& keyboard,
             PelkoMusic::MusicUiController& piano, int key) {
    const bool lower = key <= 7;
    // Place within the row, from 0: key 7 gives 6 and key 8 starts again at 0.
    const auto column = static_cast<float>(lower ? key - 1 : key - 8);
    const float inRow = lower ? 7.0f : 6.0f;
    // Each row is centred by its own width, so the six upper keys fall between the lower ones: key
    // 1 is at -462, key 2 at -308 and key 8 at -385, halfway.
    const float rowWidth = inRow * kKeySize.x + (inRow - 1.0f) * kKeyGap;
    const float x = -rowWidth / 2.0f + kKeySize.x / 2.0f + column * (kKeySize.x + kKeyGap);
    // These are the keys' lower edges, since they are pivoted at the bottom. The upper row starts
    // at 394 and ends at 724, within the 780-high panel.
    const float y = lower ? 40.0f : 40.0f + kKeySize.y + 24.0f;
    // Keys 1 and 8 both give index 0, which is what repeats the colours an octave up.
    const engine::Color colour = kNoteColours[static_cast<std::size_t>((key - 1) % 7)];

    auto& rect = Rect(scene, "Key" + std::to_string(key), keyboard, {0.5f, 0.0f}, kKeySize, {x, y});
    auto& image = rect.gameObject().AddComponent<engine::ui::Image>();
    music::ShowPicture(image, "Music/key.png", kKeySize);
    auto& press = rect.gameObject().AddComponent<engine::ui::Button>();
    press.pressedTint = {0.80f, 0.80f, 0.86f, 1.0f};
    // The listener carries the key's number, counted from 1, as the only thing that tells one key
    // from another.
    rect.gameObject().AddComponent<PelkoMusic::MusicPointerListener>().key = key;

    // The note's coloured cap at the bottom of the key.
    auto& cap = Rect(scene, "Cap", rect.gameObject(), {0.5f, 0.0f}, {84.0f, 84.0f}, {0.0f, 26.0f});
    auto& capImage = cap.gameObject().AddComponent<engine::ui::Image>();
    music::ShowPicture(capImage, "Music/key_cap.png", {84.0f, 84.0f});
    capImage.color = colour;
    // The cap lies over the key, so it must let touches through to it; the glow below does the
    // same.
    capImage.raycastTarget = false;

    // The light: the whole key glows in its note's colour while a song is about to play it.
    auto& glow = Rect(scene, "Glow" + std::to_string(key), rect.gameObject(), {0.5f, 0.5f},
                      kKeySize + glm::vec2(40.0f, 40.0f), {0.0f, 0.0f});
    auto& glowImage = glow.gameObject().AddComponent<engine::ui::Image>();
    music::ShowPicture(glowImage, "Music/key_glow.png", kKeySize + glm::vec2(40.0f, 40.0f));
    glowImage.color = colour;
    glowImage.raycastTarget = false;
    glow.gameObject().SetActive(false);
    // Filed under key - 1, the same index as the key's clip.
    piano.glowObjects[static_cast<std::size_t>(key - 1)] = &glow.gameObject();
}

// Works for 0 to 9 only; the caller splits the key number into tens and units to stay in that
// range.
char KeyFileDigit(int value) {
    return static_cast<char>('0' + value);
}

void BuildScene(engine::Scene& scene) {
    // The figure in the upper half, clear of the top bar and the song buttons.
    constexpr float kCameraY = -1.44f;
    const MusicCharacter character = BuildMusicCharacter(scene, kCameraY);
    music::MakeBackdrop(scene, "Music/piano_backdrop.png", kCameraY);

    engine::GameObject& canvasObject = music::MakeCanvas(scene);
    auto& topBar = Rect(scene, "MainUi", canvasObject, {0.5f, 1.0f}, {1080.0f, 240.0f}, {});
    auto& keyboard = Rect(scene, "KeyUi", canvasObject, {0.5f, 0.0f}, {1080.0f, 960.0f}, {});
    // First child of the keyboard, so the keys and song buttons made later lie on top of it.
    auto& panel = Rect(scene, "Panel", keyboard.gameObject(), {0.5f, 0.0f}, {1080.0f, 780.0f}, {});
    music::ShowPicture(panel.gameObject().AddComponent<engine::ui::Image>(),
                       "Music/piano_panel.png", {1080.0f, 780.0f});
    panel.gameObject().GetComponent<engine::ui::Image>()->raycastTarget = false;

    auto& piano = canvasObject.AddComponent<PelkoMusic::MusicUiController>();
    piano.mainUi = &topBar;
    piano.canvas = canvasObject.GetComponent<engine::ui::Canvas>();
    // The keyboard serves as both the bottom strip and the key area, so moving either one moves
    // the other.
    piano.bottomUi = &keyboard;
    piano.keyUi = &keyboard;
    piano.animator = character.animator;
    piano.particleSystem = character.notes;
    piano.backButton = &music::MakeBackButton(scene, topBar.gameObject());

    auto& audio = scene.CreateObject("Audio");
    // Loops over the controller's own pointers, so each gets a separate source, two for keys and
    // two for songs, and one sound need not cut off another.
    for (auto** source : {&piano.keyAudioSource1, &piano.keyAudioSource2, &piano.songAudioSource1,
                          &piano.songAudioSource2}) {
        *source = &scene.CreateObject("PianoSource", &audio).AddComponent<engine::AudioSource>();
    }
    for (int key = 1; key <= PelkoMusic::MusicUiController::kKeys; ++key) {
        // Two digits with a leading zero: key 7 loads key_07.ogg and key 13 loads key_13.ogg.
        const std::string file = std::string("Music/Keys/key_") + KeyFileDigit(key / 10) +
                                 KeyFileDigit(key % 10) + ".ogg";
        // A clip that fails to load leaves null in its slot, and the other keys keep their places.
        piano.keyClips[static_cast<std::size_t>(key - 1)] = music::LoadClip(file);
        MakeKey(scene, keyboard.gameObject(), piano, key);
    }

    // The song buttons, in a row above the keys, each with its number.
    for (int song = 1; song <= 5; ++song) {
        // Centres run from -400 to 400 in steps of 200, leaving 30 units between buttons. The row
        // starts 10 above the panel and ends at 790 + 170 = 960, the keyboard's full height.
        auto& rect = Rect(scene, "Song" + std::to_string(song), keyboard.gameObject(), {0.5f, 0.0f},
                          {170.0f, 170.0f}, {(static_cast<float>(song) - 3.0f) * 200.0f, 790.0f});
        auto& image = rect.gameObject().AddComponent<engine::ui::Image>();
        auto& button = rect.gameObject().AddComponent<SwitchMusicButton>();
        button.songNumber = song;
        // Relies on ButtonType's first five values being the songs in order, from 0: song 1 is
        // value 0 and song 5 is value 4.
        button.buttonType = static_cast<ButtonType>(song - 1);
        // Off until the sheet's pictures are read on the first frame.
        if (const auto off =
                LookUpButtonSprite(button.spriteSheetPath, button.buttonType, "_off")) {
            image.sprite = off;
        }
        auto& label =
            Rect(scene, "Number", rect.gameObject(), {0.5f, 0.5f}, {170.0f, 170.0f}, {0.0f, 6.0f});
        auto& text = label.gameObject().AddComponent<engine::ui::Text>();
        text.text = std::to_string(song);
        text.fontSize = 76.0f;
        text.color = {0.27f, 0.22f, 0.37f, 1.0f};  // ink
        // Added in song order, so song n is at index n - 1.
        piano.buttons.push_back(&button);
    }

    Transition& curtain = AddExitCurtain(scene);
    piano.imagenTransicion = &curtain.gameObject();
}

}  // namespace

void RegisterPianoScene(engine::SceneManager& scenes) {
    scenes.Register(kPianoScene, [](engine::Scene& scene) { BuildScene(scene); });
}

}  // namespace pelko
