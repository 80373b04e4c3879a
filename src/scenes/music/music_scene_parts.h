// Pieces both music scenes are built from: the canvas, pictures from the data folder, the
// back button, the background behind the figure, the song buttons and the recordings.
#pragma once

#include <glm/vec2.hpp>
#include <memory>
#include <string>

#include "engine/render/render_list.h"

namespace engine {
class AudioClip;
class GameObject;
class Scene;
namespace ui {
class Button;
class Image;
class RectTransform;
}  // namespace ui
}  // namespace engine

namespace pelko::music {

// A whole picture of the data folder ("Music/key.png") as a sprite.
void ShowPicture(engine::ui::Image& image, const std::string& file, glm::vec2 pixels);

// A rectangle under `parent`, anchored and pivoted at `anchor` (0..1 of the parent).
engine::ui::RectTransform& Rect(engine::Scene& scene, const std::string& name,
                                engine::GameObject& parent, glm::vec2 anchor, glm::vec2 size,
                                glm::vec2 position);

// The screen's canvas (width kept, taller on tall screens) with its event system.
engine::GameObject& MakeCanvas(engine::Scene& scene);

// The round back button at the top left of `topBar`.
engine::ui::Button& MakeBackButton(engine::Scene& scene, engine::GameObject& topBar);

// The scene's painted backdrop behind the figure, filling any portrait screen.
void MakeBackdrop(engine::Scene& scene, const std::string& file, float cameraY);

// A clip of the data folder; nullptr (with the loader's log line) when it is missing.
std::shared_ptr<engine::AudioClip> LoadClip(const std::string& file);

}  // namespace pelko::music
