// The splash's progress bar: the start-up reports each of its three loads once, the bar moves a
// third of the way for each one that arrived, and the window asks for the main scene when the
// bar is full, or for the no-connection pop-up once every load reported and one failed.
#pragma once

#include <vector>

#include "engine/component.h"
#include "engine/scene_event.h"

namespace engine::ui {
class RectTransform;
class Text;
}  // namespace engine::ui

namespace pelko {

enum class LoadingItems { LANGUAGES, CONFIG, ADS };

class LoadingWindow : public engine::Component {
  public:
    engine::ui::Text* texto = nullptr;
    engine::ui::RectTransform* barra = nullptr;
    bool isActive = false;
    // true: the main scene may open; false: show the no-connection pop-up.
    engine::SceneEvent<bool> ChangeToMainScene;
    int progreso = 0;
    int progresoMaximo = 3;
    float posInicial = 0.0f;
    float nextPosition = 0.0f;
    float currentPosition = 0.0f;
    float velocity = 200.0f;
    std::vector<bool> control;
    std::vector<bool> values;

    // Only the first report of an item counts.
    void Loading(LoadingItems item, bool isLoaded);

  protected:
    void Awake() override;
    void Start() override;
    void Update() override;
};

}  // namespace pelko
