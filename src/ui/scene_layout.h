// Layout moves that scene controllers make at their first frame, beyond the banner-aware base:
// the main interface down under a top banner, and a bottom panel up over the screen space the
// system keeps below the app.
#pragma once

namespace engine::ui {
class Canvas;
class RectTransform;
}  // namespace engine::ui

namespace pelko {

// Down by the banner's height, when banners are wanted.
void MoveUnderTopBanner(engine::ui::RectTransform& mainUi, const engine::ui::Canvas& canvas);
// Up by the display's full height beyond the app's screen (`screenHeight` pixels), if any.
void MoveAboveSystemSpace(engine::ui::RectTransform& rect, const engine::ui::Canvas& canvas,
                          int screenHeight);

}  // namespace pelko
