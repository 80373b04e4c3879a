/*
 * Turns an element's path into an object and the object into a point to touch, giving nothing when
 * either is unavailable.
 */
#include "app/screen_elements.h"

#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/ui/rect_transform.h"

namespace pelko {

engine::GameObject* FindPath(engine::Engine& engine, const std::string& path) {
    const auto slash = path.find('/');
    engine::GameObject* root = engine.Find(path.substr(0, slash));
    if (root == nullptr || slash == std::string::npos) {
        return root;
    }
    // The rest of the path goes down in one piece: "Collection/Cabecera/ExitCollection" looks for
    // "Cabecera/ExitCollection" below "Collection".
    engine::GameObject* found = root->FindChild(path.substr(slash + 1));
    return found != nullptr && found->activeInHierarchy() ? found : nullptr;
}

std::optional<glm::vec2> CentreOnScreen(engine::Engine& engine, engine::GameObject* object) {
    if (object == nullptr) {
        return std::nullopt;
    }
    const auto* rect = object->GetComponent<engine::ui::RectTransform>();
    if (rect == nullptr) {
        return std::nullopt;
    }
    const glm::vec2 centre = rect->ScreenRect().center();
    const auto& input = engine.input();
    // Only the centre counts, so a panel partly in view passes once its centre reaches the edge.
    if (centre.x < 0.0f || centre.y < 0.0f || centre.x > static_cast<float>(input.screenWidth()) ||
        centre.y > static_cast<float>(input.screenHeight())) {
        return std::nullopt;
    }
    return centre;
}

}  // namespace pelko
