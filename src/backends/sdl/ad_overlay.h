// What the house-ad SDK puts on the screen, above every scene: the full-screen ad (its
// picture on a dark backdrop that takes every touch, a countdown, then a close button) and
// the banner strip. Built on the main loop; the SDK hands what happens back to its thread.
// Touches reach them through the event system of the scene below, as every scene with an
// interface has one.
#pragma once

#include <functional>
#include <string>

#include "engine/component.h"
#include "engine/engine.h"

namespace engine::ui {
class Image;
class Text;
class RectTransform;
}  // namespace engine::ui

namespace desktop {

struct OverlayPicture {
    std::string file;  // a checked PNG the renderer reads
    int width = 0;
    int height = 0;
};

class FullScreenAdOverlay : public engine::Component {
  public:
    OverlayPicture picture;
    float closeAfterSeconds = 5.0f;
    std::function<void()> onClick;
    std::function<void()> onClose;

    engine::ui::RectTransform* pictureRect = nullptr;
    engine::ui::Text* countdown = nullptr;
    engine::GameObject* countdownBadge = nullptr;
    engine::GameObject* closeButton = nullptr;

  protected:
    void Start() override;
    void Update() override;

  private:
    float shownAt_ = 0.0f;
};

// Builds the overlay as an object kept across scene loads; the caller destroys it.
engine::GameObject& BuildFullScreenAdOverlay(engine::Engine& engine, OverlayPicture picture,
                                             float closeAfterSeconds, std::function<void()> onClick,
                                             std::function<void()> onClose);

// Where the banner goes, as the SDK was last told.
struct BannerPlacement {
    bool top = false;
    bool custom = false;
    int x = 0;  // density-independent pixels from the top-left, when custom
    int y = 0;
};

class BannerAdOverlay : public engine::Component {
  public:
    float heightPixels = 50.0f;
    float dpi = 160.0f;
    // Read each frame: the SDK's calls may come from any thread.
    std::function<bool()> visible;
    std::function<BannerPlacement()> placement;

    engine::GameObject* strip = nullptr;

  protected:
    void LateUpdate() override;
};

engine::GameObject& BuildBannerAdOverlay(engine::Engine& engine, OverlayPicture picture,
                                         float heightPixels, float dpi,
                                         std::function<bool()> visible,
                                         std::function<BannerPlacement()> placement,
                                         std::function<void()> onClick);

}  // namespace desktop
