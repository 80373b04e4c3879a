/*
 * Sets up the button's look and click action once in Awake, and its caption on every OnEnable.
 * Both depend on available, which must therefore be set before Awake runs; a later change would
 * alter the caption but not the button.
 */
#include "talking/game_choice_button.h"

#include "core/data_manager.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "talking/talking_ui_controller.h"

namespace pelko {

void GameChoiceButton::Awake() {
    if (button == nullptr) {
        return;
    }
    button->interactable = available;
    if (picture != nullptr && !available) {
        picture->color = {0.75f, 0.75f, 0.78f, 0.55f};  // faded: it cannot be opened yet
    }
    if (available && controller != nullptr) {
        // The click holds handles instead of raw pointers, so it does nothing once this button or
        // the controller is gone.
        button->onClick.push_back([self = HandleAs<GameChoiceButton>(),
                                   owner = controller->HandleAs<TalkingUiController>()] {
            auto* choice = self.Get();
            auto* ui = owner.Get();
            if (choice != nullptr && ui != nullptr) {
                ui->OpenScene(choice->scene);
            }
        });
    }
}

void GameChoiceButton::OnEnable() {
    if (captionText == nullptr) {
        return;
    }
    DataManager& data = DataManager::Manager();
    const std::string name = data.TextLanguages(caption);
    const std::string& soon = data.GetText().COMING_SOON;
    // An unavailable game shows its own name when the "coming soon" text is empty, rather than a
    // blank caption.
    captionText->text = available || soon.empty() ? name : soon;
}

}  // namespace pelko
