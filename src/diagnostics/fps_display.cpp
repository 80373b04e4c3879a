#include "diagnostics/fps_display.h"

#include <cmath>
#include <glm/vec2.hpp>
#include <string>

#include "engine/engine.h"
#include "engine/frame_clock.h"
#include "engine/input.h"
#include "engine/log.h"
#include "engine/ui/ui_system.h"

namespace pelko {

namespace {

engine::Handle<FPSDisplay> living;

// A line of text is about this many font sizes high; a label anchored to an edge of its
// rectangle gets a box of one line against that edge, in which the renderer centres it.
constexpr float kLineHeight = 1.2f;

engine::TextAlignment Horizontal(TextAnchor anchor) {
    switch (anchor) {
        case TextAnchor::UpperLeft:
        case TextAnchor::MiddleLeft:
        case TextAnchor::LowerLeft:
            return engine::TextAlignment::Left;
        case TextAnchor::UpperCenter:
        case TextAnchor::MiddleCenter:
        case TextAnchor::LowerCenter:
            return engine::TextAlignment::Center;
        case TextAnchor::UpperRight:
        case TextAnchor::MiddleRight:
        case TextAnchor::LowerRight:
            return engine::TextAlignment::Right;
    }
    return engine::TextAlignment::Left;
}

}  // namespace

float RoundHalfToEven(float value) {
    // The default floating-point rounding mode rounds halves to even.
    return std::nearbyint(value);
}

GuiRect FPSDisplayRect(int width, int height) {
    return {0.0f, 0.0f, static_cast<float>(width), static_cast<float>((2 * height) / 100)};
}

int FPSDisplayFontSize(int height) {
    return (2 * height) / 50;
}

FPSDisplay* FPSDisplay::Current() {
    return living.Get();
}

void FPSDisplay::Awake() {
    if (FPSDisplay* first = living.Get(); first != nullptr && first != this) {
        // The scene was entered again: the display from its first visit is still on screen.
        engine::log::Info("FPSDisplay already shown; the one of " + gameObject().name() +
                          " is dropped");
        SetEnabled(false);
        engine().Destroy(*this);
        return;
    }
    living = HandleAs<FPSDisplay>();
}

void FPSDisplay::Start() {
    engine().DontDestroyOnLoad(gameObject());
    Layout(input().screenWidth(), input().screenHeight());
    StartCoroutine(Measure());
}

void FPSDisplay::Layout(int width, int height) {
    screenWidth_ = width;
    screenHeight_ = height;
    rect = FPSDisplayRect(width, height);
    style = GuiStyle{FPSDisplayFontSize(height), alignment, color};
}

void FPSDisplay::ShowRate(float frameSeconds) {
    if (!(frameSeconds > 0.0f)) {
        return;
    }
    const float rate = 1.0f / frameSeconds;
    if (!std::isfinite(rate)) {
        return;
    }
    fps = RoundHalfToEven(rate);
    label = "FPS :" + std::to_string(static_cast<long long>(fps));
}

engine::Task FPSDisplay::Measure() {
    for (;;) {
        if (time().timeScale() == 1.0f) {
            co_await engine::WaitSeconds{0.05f};
            ShowRate(time().deltaTime());
            co_await engine::WaitSeconds{0.1f};
        } else {
            label = "Pause";
            co_await engine::WaitSeconds{0.1f};
        }
    }
}

void FPSDisplay::LateUpdate() {
    // A resized window gets the label laid out for its new size.
    if (input().screenWidth() != screenWidth_ || input().screenHeight() != screenHeight_) {
        Layout(input().screenWidth(), input().screenHeight());
    }
    if (label.empty()) {
        return;
    }
    // The rectangle counts from the top-left corner; the engine's screen from the bottom-left.
    const float screenTop = static_cast<float>(screenHeight_);
    float top = screenTop - rect.y;
    float bottom = top - rect.height;
    const float line = kLineHeight * static_cast<float>(style.fontSize);
    switch (style.alignment) {
        case TextAnchor::UpperLeft:
        case TextAnchor::UpperCenter:
        case TextAnchor::UpperRight:
            bottom = top - line;
            break;
        case TextAnchor::LowerLeft:
        case TextAnchor::LowerCenter:
        case TextAnchor::LowerRight:
            top = bottom + line;
            break;
        default:
            break;
    }
    engine::ui::Label(engine(), {rect.x, bottom}, {rect.x + rect.width, top}, label,
                      static_cast<float>(style.fontSize), style.textColor,
                      Horizontal(style.alignment));
}

}  // namespace pelko
