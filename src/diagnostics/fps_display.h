// The frame-rate label a scene can carry for testing: "FPS :" and the rate of the previous
// frame, drawn across the top of the screen a few times a second, or "Pause" while the time
// scale is not 1. The first display lives until the app ends; a display that arrives while
// one lives (its scene entered again) is dropped, so there is only ever one label.
#pragma once

#include <string>

#include "engine/component.h"
#include "engine/render/render_list.h"
#include "engine/task.h"

namespace pelko {

// Where a label sits in its rectangle, on both axes.
enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
};

// A screen rectangle in pixels from the top-left corner, as GUI labels are placed.
struct GuiRect {
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;
    friend bool operator==(const GuiRect&, const GuiRect&) = default;
};

struct GuiStyle {
    int fontSize = 0;
    TextAnchor alignment = TextAnchor::UpperLeft;
    engine::Color textColor;
};

// Rounds to the nearest whole number, halves to the even neighbour (58.5 gives 58, 59.5 60).
[[nodiscard]] float RoundHalfToEven(float value);

// The label's rectangle and style on a screen of `width` x `height` pixels: the full width,
// a fiftieth of the height high, with a font of a twenty-fifth of the height.
[[nodiscard]] GuiRect FPSDisplayRect(int width, int height);
[[nodiscard]] int FPSDisplayFontSize(int height);

class FPSDisplay : public engine::Component {
  public:
    engine::Color color{0.0f, 0.0f, 0.5f, 1.0f};
    TextAnchor alignment = TextAnchor::UpperRight;
    float fps = 0.0f;
    std::string label;
    GuiRect rect{0.0f, 0.0f, 100.0f, 100.0f};
    GuiStyle style;

    // The display that lives, if any.
    [[nodiscard]] static FPSDisplay* Current();
    // One reading: the rate of a frame that lasted `frameSeconds`, as `fps` and `label`. A
    // frame that took no time has no rate, and the previous reading stays.
    void ShowRate(float frameSeconds);

  protected:
    void Awake() override;
    void Start() override;
    void LateUpdate() override;

  private:
    engine::Task Measure();
    void Layout(int width, int height);

    int screenWidth_ = 0;
    int screenHeight_ = 0;
};

}  // namespace pelko
