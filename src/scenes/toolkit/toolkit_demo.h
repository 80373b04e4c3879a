// "ToolkitDemo": a scene that shows the interface toolkit working — images, texts in English
// and Spanish, a button that counts taps, a radial fill that turns. The program opens it in a
// window until the real scenes exist.
#pragma once

#include "engine/component.h"

namespace engine {
class GameObject;
class SceneManager;
}  // namespace engine
namespace engine::ui {
class Image;
class Text;
}  // namespace engine::ui

namespace pelko::demo {

inline constexpr const char* kToolkitDemoScene = "ToolkitDemo";

class ToolkitDemoController : public engine::Component {
  public:
    engine::ui::Text* counter = nullptr;
    engine::ui::Image* dial = nullptr;
    engine::GameObject* ball = nullptr;
    int taps = 0;

    void Tapped();

  protected:
    void Update() override;
};

void RegisterToolkitDemo(engine::SceneManager& scenes);

}  // namespace pelko::demo
