/*
 * Helpers that make the interface, backdrop and sounds of a music scene. They keep no state: each
 * works on the scene or object it is given, and the UI ones build on Rect and ShowPicture.
 */
#include "scenes/music/music_scene_parts.h"

#include "engine/audio/audio_clip.h"
#include "engine/game_object.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_system.h"
#include "platform/device.h"
#include "platform/services.h"

namespace pelko::music {

// The path serves as name and texture, and the corners 0 to 1 take the whole image. The pixel size
// is the caller's, not read from the file.
void ShowPicture(engine::ui::Image& image, const std::string& file, glm::vec2 pixels) {
    image.sprite = engine::ui::Sprite{file, file, {0.0f, 0.0f}, {1.0f, 1.0f}, pixels};
}

engine::ui::RectTransform& Rect(engine::Scene& scene, const std::string& name,
                                engine::GameObject& parent, glm::vec2 anchor, glm::vec2 size,
                                glm::vec2 position) {
    auto& rect = scene.CreateObject(name, &parent).AddComponent<engine::ui::RectTransform>();
    // With anchor and pivot equal, the position is the distance between matching corners: {0, 1}
    // with {36, -30} puts the top left corner 36 in and 30 down.
    rect.anchorMin = rect.anchorMax = rect.pivot = anchor;
    rect.sizeDelta = size;
    rect.anchoredPosition = position;
    return rect;
}

engine::GameObject& MakeCanvas(engine::Scene& scene) {
    auto& canvasObject = scene.CreateObject("Canvas");
    canvasObject.AddComponent<engine::ui::Canvas>().matchWidthOrHeight = 0.0f;
    canvasObject.AddComponent<engine::ui::EventSystem>();
    return canvasObject;
}

engine::ui::Button& MakeBackButton(engine::Scene& scene, engine::GameObject& topBar) {
    auto& rect = Rect(scene, "BackButton", topBar, {0.0f, 1.0f}, {170.0f, 170.0f}, {36.0f, -30.0f});
    auto& image = rect.gameObject().AddComponent<engine::ui::Image>();
    ShowPicture(image, "Music/back.png", {170.0f, 170.0f});
    return rect.gameObject().AddComponent<engine::ui::Button>();
}

void MakeBackdrop(engine::Scene& scene, const std::string& file, float cameraY) {
    // 1080 x 2400 pixels, 6.75 x 15 units at 3 units behind the figure: wider and taller than
    // the view there on any screen from 9:16 to 9:20.
    auto& backdrop = scene.CreateObject("Backdrop");
    // Set at the camera's height, so the picture stays centred in view whichever cameraY a scene
    // picks.
    backdrop.transform().localPosition = {0.0f, cameraY, -3.0f};
    auto& renderer = backdrop.AddComponent<engine::SpriteRenderer>();
    renderer.sprite =
        engine::ui::Sprite{file, file, {0.0f, 0.0f}, {1.0f, 1.0f}, {1080.0f, 2400.0f}};
    // Gives the size stated above: 1080 / 160 = 6.75 and 2400 / 160 = 15 units.
    renderer.pixelsPerUnit = 160.0f;
    renderer.sortingOrder = -50;
}

std::shared_ptr<engine::AudioClip> LoadClip(const std::string& file) {
    return engine::AudioClip::Load(std::string(platform::DeviceInfo().streamingDataPath()) + "/" +
                                   file);
}

}  // namespace pelko::music
