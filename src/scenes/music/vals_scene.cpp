/*
 * Builds the waltz screen and wires it to the one controller that runs it. RegisterValsScene gives
 * the scene manager a builder under the scene's name; the builder makes the character, backdrop
 * and canvas, puts a ValsUiControler on the canvas object and fills in its pointers. The song
 * buttons come from a loop over kWaltzes, and the controller gets a single looping audio source
 * for the whole list.
 */
#include "scenes/music/vals_scene.h"

#include <string>

#include "engine/audio/audio_source.h"
#include "engine/game_object.h"
#include "engine/scene.h"
#include "engine/scene_manager.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "music/buttons.h"
#include "music/vals_ui_controler.h"
#include "scenes/music/music_character.h"
#include "scenes/music/music_scene_parts.h"
#include "ui/exit_curtain.h"
#include "ui/transition.h"

namespace pelko {
namespace {

using music::Rect;

constexpr float kButton = 270.0f;

void BuildScene(engine::Scene& scene) {
    // The figure above the buttons, with room to sway.
    constexpr float kCameraY = -0.84f;
    // The character and the backdrop take the same kCameraY, so a change of height has to reach
    // both.
    const MusicCharacter character = BuildMusicCharacter(scene, kCameraY);
    music::MakeBackdrop(scene, "Music/vals_backdrop.png", kCameraY);

    engine::GameObject& canvasObject = music::MakeCanvas(scene);
    auto& topBar = Rect(scene, "MainUi", canvasObject, {0.5f, 1.0f}, {1080.0f, 240.0f}, {});
    auto& row = Rect(scene, "KeyUi", canvasObject, {0.5f, 0.0f}, {1080.0f, 700.0f}, {});
    auto& stage = Rect(scene, "Stage", row.gameObject(), {0.5f, 0.0f}, {1080.0f, 700.0f}, {});
    auto& stageImage = stage.gameObject().AddComponent<engine::ui::Image>();
    music::ShowPicture(stageImage, "Music/vals_panel.png", {1080.0f, 700.0f});
    stageImage.raycastTarget = false;

    auto& waltz = canvasObject.AddComponent<ValsUiControler>();
    waltz.mainUi = &topBar;
    waltz.canvas = canvasObject.GetComponent<engine::ui::Canvas>();
    // One block serves as both bottomUi and keyUi, so whatever the controller does to either moves
    // all the song buttons.
    waltz.bottomUi = &row;
    waltz.keyUi = &row;
    waltz.characterAanimator = character.animator;
    waltz.particulasNotas = character.notes;
    waltz.backButton = &music::MakeBackButton(scene, topBar.gameObject());
    auto& source = scene.CreateObject("WaltzSource").AddComponent<engine::AudioSource>();
    source.loop = true;  // a waltz plays on until a button stops it
    waltz.audioSource = &source;

    // Two rows of two big buttons.
    for (std::size_t i = 0; i < kWaltzes.size(); ++i) {
        const float column = static_cast<float>(i % 2) - 0.5f;
        const float line = i < 2 ? 1.0f : 0.0f;
        auto& rect = Rect(scene, "Waltz" + std::to_string(i + 1), row.gameObject(), {0.5f, 0.0f},
                          {kButton, kButton}, {column * 340.0f, 50.0f + line * (kButton + 40.0f)});
        auto& image = rect.gameObject().AddComponent<engine::ui::Image>();
        auto& toggle = rect.gameObject().AddComponent<SwitchButton>();
        // The index is cast straight to the enum, so the order of kWaltzes must agree with the
        // values of ButtonType.
        toggle.buttonType = static_cast<ButtonType>(i);
        if (const auto off =
                LookUpButtonSprite(toggle.spriteSheetPath, toggle.buttonType, "_off")) {
            image.sprite = off;
        }
        auto& mark =
            Rect(scene, "Note", rect.gameObject(), {0.5f, 0.5f}, {130.0f, 130.0f}, {0.0f, 4.0f});
        auto& markImage = mark.gameObject().AddComponent<engine::ui::Image>();
        music::ShowPicture(markImage, "Music/note_" + std::to_string(i + 1) + ".png",
                           {130.0f, 130.0f});
        // The note lies over the button, so it must not take the touches meant for it.
        markImage.raycastTarget = false;
        auto& button = rect.gameObject().AddComponent<engine::ui::Button>();
        button.pressedTint = {0.9f, 0.9f, 0.9f, 1.0f};
        // Entries are pushed in kWaltzes order, which keeps botones[i] in step with the recording
        // at index i.
        waltz.botones.push_back(
            {&button, music::LoadClip("Vals/" + std::string(kWaltzes[i]) + ".ogg"), false});
    }

    Transition& curtain = AddExitCurtain(scene);
    waltz.imagenTransicion = &curtain.gameObject();
}

}  // namespace

void RegisterValsScene(engine::SceneManager& scenes) {
    scenes.Register(kValsScene, [](engine::Scene& scene) { BuildScene(scene); });
}

}  // namespace pelko
