#include "scenes/talking/talking_ui.h"

#include "engine/engine.h"
#include "engine/transform.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "scenes/talking/ui_build.h"
#include "talking/talking_ui_controller.h"
#include "ui/exit_curtain.h"
#include "ui/transition.h"

namespace pelko {

using talking_ui::Place;

namespace {

// The camera's height with no banner; with a banner at the bottom the controller lowers it, so
// the character rises clear of the banner.
constexpr float kCameraHeightWithoutBanner = 0.38f;

template <auto Action>
void Bind(engine::ui::Button& button, TalkingUiController& controller) {
    button.onClick.push_back([owner = controller.HandleAs<TalkingUiController>()] {
        if (auto* ui = owner.Get()) {
            (ui->*Action)();
        }
    });
}

}  // namespace

TalkingUiController& AddTalkingUi(engine::Scene& scene, const TalkingUiParts& parts) {
    engine::GameObject& canvas = *parts.canvas;
    if (canvas.GetComponent<engine::ui::RectTransform>() == nullptr) {
        canvas.AddComponent<engine::ui::RectTransform>().Stretch();
    }
    // The bottom row (the outfit arrows and the two round buttons) sits in one layer that the
    // layout moves up over a bottom banner.
    auto& bottom =
        scene.CreateObject("BottomUi", &canvas).AddComponent<engine::ui::RectTransform>();
    bottom.Stretch();
    for (const char* arrow : {"DressLeft", "DressRight"}) {
        if (engine::GameObject* found = canvas.FindChild(arrow)) {
            found->SetParent(&bottom.gameObject());
        }
    }

    // The layer a top banner would push down (the caption stays where the scene put it).
    auto& top = scene.CreateObject("MainUi", &canvas).AddComponent<engine::ui::RectTransform>();
    top.Stretch();

    auto& controller = canvas.AddComponent<TalkingUiController>();
    controller.canvas = canvas.GetComponent<engine::ui::Canvas>();
    controller.mainUi = &top;
    controller.bottomUi = &bottom;
    controller.pelko = parts.pelko;
    if (parts.camera != nullptr) {
        // The camera hangs from a rig at the scene's framing height, so its own local height is
        // the controller's 0.3 or 0.38 while the view stays framed as the scene set it.
        auto& rig = scene.CreateObject("CameraRig");
        const glm::vec3 at = parts.camera->transform().localPosition;
        rig.transform().localPosition = {0.0f, at.y - kCameraHeightWithoutBanner, 0.0f};
        parts.camera->SetParent(&rig);
        parts.camera->transform().localPosition = {at.x, kCameraHeightWithoutBanner, at.z};
        controller.camera = &parts.camera->transform();
    }

    // The two round buttons sit in the bottom row between the outfit arrows, either side of the
    // character's feet: the collection on the left, the games on the right.
    auto& more = Place(scene, "CollectionButton", bottom.gameObject(), {0.0f, 0.0f},
                       {160.0f, 160.0f}, {232.0f, 64.0f});
    talking_ui::PictureImage(more.gameObject(), "Selector/collection_button.png");
    Bind<&TalkingUiController::OpenCollection>(more.gameObject().AddComponent<engine::ui::Button>(),
                                               controller);

    auto& games = Place(scene, "GamesButton", bottom.gameObject(), {1.0f, 0.0f}, {160.0f, 160.0f},
                        {-232.0f, 64.0f});
    talking_ui::PictureImage(games.gameObject(), "Selector/games_button.png");
    Bind<&TalkingUiController::OpenGameSelector>(
        games.gameObject().AddComponent<engine::ui::Button>(), controller);

    if (parts.tuningPanel) {
        more.gameObject().SetActive(false);
        games.gameObject().SetActive(false);
    }

    BuildGameSelector(scene, canvas, controller);
    BuildCollectionPanel(scene, canvas, controller);

    // The curtain is on a canvas above everything; it is switched on as the scene starts.
    Transition& curtain = AddExitCurtain(scene);
    controller.cortinilla = &curtain.gameObject();
    curtain.gameObject().SetActive(false);
    return controller;
}

}  // namespace pelko
