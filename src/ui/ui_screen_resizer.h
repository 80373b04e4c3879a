// The banner-aware base of a screen: at creation it moves the screen's main interface down
// under a top banner, or its bottom interface up over a bottom banner, and the bottom one up
// again over screen space the system keeps for itself, telling the ad manager how far below
// the top edge a top banner must sit. The moves are relative to the current positions.
#pragma once

#include <cstdint>
#include <glm/vec2.hpp>

#include "engine/component.h"

namespace engine::ui {
class Canvas;
class RectTransform;
}  // namespace engine::ui

namespace pelko {

class UIScreenResizer : public engine::Component {
  public:
    // What the layout depends on besides the rectangles and the screen.
    struct LayoutFacts {
        int systemHeight = 0;  // the display's full height in pixels
        bool bannerTop = false;
        bool bannersWanted = false;
        int32_t bannerPixels = 0;
    };

    UIScreenResizer();

    engine::ui::RectTransform* mainUi = nullptr;
    engine::ui::RectTransform* bottomUi = nullptr;
    engine::ui::Canvas* canvas = nullptr;

    // Reads the facts (the display's system height, where the banner goes, whether banners
    // are wanted, the banner's height) and lays the screen out for them.
    virtual void ResizeScreen();
    void ApplyLayout(const LayoutFacts& facts);
    // The screen changed size: the moves made so far are taken back and made again for the
    // new screen.
    void OnScreenResized();

  protected:
    void Awake() override;
    // Lays the screen out again whenever the canvas's screen changes size.
    void FollowScreenSize();

    // How far this component has moved each rectangle.
    glm::vec2 mainUiMoved_{0.0f};
    glm::vec2 bottomUiMoved_{0.0f};
};

}  // namespace pelko
