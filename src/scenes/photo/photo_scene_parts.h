// What both photo scenes are built from: the canvas the scene camera captures (the camera
// picture and what is composed over it) and the overlay canvas it leaves out (buttons, flash,
// toast), the round picture buttons, the toast, and the pictures as sprites.
#pragma once

#include <string>
#include <vector>

#include "engine/ui/sprite.h"

namespace engine {
class Camera;
class GameObject;
class Scene;
namespace ui {
class Button;
class Image;
class RectTransform;
}  // namespace ui
}  // namespace engine

namespace pelko {

class MessageWindow;
class PhotoFlow;

// The captured canvas and the overlay canvas draw on these layers.
inline constexpr int kPhotoLayer = 1;
inline constexpr int kOverlayLayer = 5;

struct PhotoCanvases {
    engine::GameObject* photo = nullptr;
    engine::GameObject* overlay = nullptr;
    engine::GameObject* curtain = nullptr;
};

// The scene camera (orthographic, `halfHeight` world units, capturing the photo layer only).
engine::Camera& AddPhotoCamera(engine::Scene& scene, float halfHeight);
// The scene's exit curtain, then the two canvases.
PhotoCanvases AddPhotoCanvases(engine::Scene& scene);
engine::ui::RectTransform& AddElement(engine::Scene& scene, engine::GameObject& parent,
                                      const std::string& name);
// A picture of the data folder as a sprite (the whole picture).
engine::ui::Sprite Picture(const std::string& path);
std::vector<engine::ui::Sprite> Pictures(const std::string& folder, const std::string& stem,
                                         int count);
// A round picture button of `size` units, anchored at `anchor` and offset by `position`.
engine::ui::Button& AddPictureButton(engine::Scene& scene, engine::GameObject& parent,
                                     const std::string& name, const std::string& picture,
                                     glm::vec2 anchor, glm::vec2 position, float size = 190.0f);
// The camera picture (the flow shows the camera in it).
engine::ui::Image& AddCameraPicture(engine::Scene& scene, engine::GameObject& parent);
// The flash overlay, the toast with its two texts and the shutter sound on the controller,
// wired into `flow`.
void AddFlashToastAndCurtain(engine::Scene& scene, engine::GameObject& overlay, PhotoFlow& flow);

}  // namespace pelko
