#include <string>

#include "engine/engine.h"
#include "engine/scene_manager.h"
#include "engine/ui/button.h"
#include "scenes/talking/talking_ui.h"
#include "scenes/talking/ui_build.h"
#include "talking/game_choice_button.h"
#include "talking/talking_ui_controller.h"
#include "ui/move_ui_element.h"
#include "ui/progressive_visibility.h"

namespace pelko {

using talking_ui::Caption;
using talking_ui::Place;

const std::vector<GameChoice>& GameChoices() {
    static const std::vector<GameChoice> choices = {
        {"Game_Drop", "Selector/game_drop.png", {"Candy Catch", "Atrapa dulces"}},
        {"Pelko_Music", "Selector/music.png", {"Piano", "Piano"}},
        {"Scene_Vals", "Selector/waltz.png", {"Dance", "Baile"}},
        {"Portrait", "Selector/portrait.png", {"Dress-up photo", "Foto disfraz"}},
        {"Photos", "Selector/photos.png", {"Sticker photo", "Foto pegatinas"}},
    };
    return choices;
}

namespace {

// The panel rests this far below the centre, off even the tallest screen, until it is opened.
constexpr float kParkedY = -2700.0f;
constexpr glm::vec2 kPanelSize{980.0f, 1460.0f};
constexpr glm::vec2 kChoiceSize{430.0f, 400.0f};

void AddChoice(engine::Scene& scene, engine::GameObject& grid, const GameChoice& choice,
               glm::vec2 at, TalkingUiController& controller) {
    auto& rect = Place(scene, choice.scene, grid, {0.5f, 1.0f}, kChoiceSize, at);
    auto& object = rect.gameObject();
    auto& hit = object.AddComponent<engine::ui::Image>();
    hit.color = {1.0f, 1.0f, 1.0f, 0.0f};  // the whole tile answers the tap
    auto& button = object.AddComponent<engine::ui::Button>();
    auto& picture = talking_ui::PictureImage(
        Place(scene, "Picture", object, {0.5f, 1.0f}, {270.0f, 270.0f}, {0.0f, -6.0f}).gameObject(),
        choice.picture);
    picture.raycastTarget = false;
    auto& captionRect = Place(scene, "Caption", object, {0.5f, 0.0f}, {430.0f, 110.0f}, {});
    auto& caption = Caption(captionRect.gameObject(), "", 50.0f);
    auto& entry = object.AddComponent<GameChoiceButton>();
    entry.scene = choice.scene;
    entry.caption = choice.caption;
    // Decided from the scenes this build registers: an activity that has not landed yet shows,
    // disabled, as coming soon.
    entry.available = scene.engine().scenes().IsRegistered(choice.scene);
    entry.button = &button;
    entry.picture = &picture;
    entry.captionText = &caption;
    entry.controller = &controller;
}

}  // namespace

void BuildGameSelector(engine::Scene& scene, engine::GameObject& canvas,
                       TalkingUiController& controller) {
    // The dimmed background: it fades in behind the open selector, catches every touch there,
    // and a tap on it closes the selector.
    auto& backgroundObject = scene.CreateObject("UiBackground", &canvas);
    backgroundObject.AddComponent<engine::ui::RectTransform>().Stretch();
    auto& dim = backgroundObject.AddComponent<engine::ui::Image>();
    dim.color = {0.16f, 0.12f, 0.25f, 0.0f};
    auto& fade = backgroundObject.AddComponent<ProgressiveVisibility>();
    fade.image = &dim;
    fade.maxAlpha = 0.45f;
    fade.velocity = 2.4f;
    auto& backgroundButton = backgroundObject.AddComponent<engine::ui::Button>();
    const auto owner = controller.HandleAs<TalkingUiController>();
    backgroundButton.onClick.push_back([owner] {
        if (auto* ui = owner.Get()) {
            ui->CloseGameSelector();
        }
    });
    backgroundObject.SetActive(false);

    // The panel: an ink-edged cream card with the title, a close button and the games.
    auto& panelRect =
        Place(scene, "GameSelector", canvas, {0.5f, 0.5f}, kPanelSize, {0.0f, kParkedY});
    auto& panel = panelRect.gameObject();
    panel.AddComponent<engine::ui::Image>().color = talking_ui::kInk;
    auto& card = Place(scene, "Card", panel, {0.5f, 0.5f}, kPanelSize - glm::vec2(16.0f), {});
    card.gameObject().AddComponent<engine::ui::Image>().color = {1.0f, 0.97f, 0.92f, 1.0f};
    auto& move = panel.AddComponent<MoveUIelement>();
    move.puntoFinal = {0.0f, 0.0f};
    move.tiempoDeTransicion = 0.45f;
    move.initEvent = Evento::HIDE_BANNER;  // the open selector has the screen to itself
    move.finalEvent = Evento::SET_OFF;
    auto& title = Place(scene, "SelectorText", card.gameObject(), {0.5f, 1.0f}, {720.0f, 150.0f},
                        {0.0f, -30.0f});
    auto& titleText = Caption(title.gameObject(), "", 76.0f);

    auto& close = Place(scene, "CloseSelector", card.gameObject(), {1.0f, 1.0f}, {140.0f, 140.0f},
                        {-24.0f, -24.0f});
    talking_ui::PictureImage(close.gameObject(), "Selector/close_button.png");
    close.gameObject().AddComponent<engine::ui::Button>().onClick.push_back([owner] {
        if (auto* ui = owner.Get()) {
            ui->CloseGameSelector();
        }
    });

    // Two columns; an odd last game sits in the middle.
    auto& grid =
        Place(scene, "Games", card.gameObject(), {0.5f, 1.0f}, {940.0f, 1240.0f}, {0.0f, -190.0f});
    const auto& choices = GameChoices();
    for (std::size_t i = 0; i < choices.size(); ++i) {
        const bool alone = i + 1 == choices.size() && i % 2 == 0;
        const float x = alone ? 0.0f : (i % 2 == 0 ? -235.0f : 235.0f);
        const float y = -static_cast<float>(i / 2) * 410.0f;
        AddChoice(scene, grid.gameObject(), choices[i], {x, y}, controller);
    }
    panel.SetActive(false);

    controller.selectorText = &titleText;
    controller.gameSelector = &move;
    controller.UiBackground = &fade;
}

}  // namespace pelko
