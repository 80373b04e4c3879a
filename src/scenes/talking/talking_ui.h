// The main scene's interface around the character: the game selector and its button, the
// collection panel and its button, the curtain, and the controller that runs them, laid out for
// a banner at the bottom of the screen.
#pragma once

#include <string>
#include <vector>

#include "core/config_models.h"

namespace engine {
class GameObject;
class Scene;
}  // namespace engine

namespace pelko {

class TalkingUiController;

// One activity on the game selector: the scene it opens, its picture in the data folder, and
// its caption in both languages.
struct GameChoice {
    std::string scene;
    std::string picture;
    ModelTextLanguages caption;
};

// The selector's activities, in the order they are shown.
[[nodiscard]] const std::vector<GameChoice>& GameChoices();

struct TalkingUiParts {
    engine::GameObject* canvas = nullptr;  // the scene's interface canvas
    engine::GameObject* pelko = nullptr;
    engine::GameObject* camera = nullptr;
    // The voice loop's tuning panel is shown: the caption takes the middle of the bottom row,
    // and the round buttons, which a tuning session does not need, stay hidden.
    bool tuningPanel = false;
};

// Builds the interface on `parts.canvas`; the outfit arrows already on the canvas join the
// bottom row that stays clear of the banner.
TalkingUiController& AddTalkingUi(engine::Scene& scene, const TalkingUiParts& parts);

// The game selector panel (inactive) and its dimmed background, wired to `controller`.
void BuildGameSelector(engine::Scene& scene, engine::GameObject& canvas,
                       TalkingUiController& controller);

// The collection panel (inactive) with its list and cell template, wired to `controller`.
void BuildCollectionPanel(engine::Scene& scene, engine::GameObject& canvas,
                          TalkingUiController& controller);

}  // namespace pelko
