// A slider of the interface: a value between a minimum and a maximum, set by touching or
// dragging along it (left to right), shown by a fill and a handle, and the handlers told
// when the value changes.
#pragma once

#include <algorithm>
#include <functional>
#include <vector>

#include "engine/component.h"
#include "engine/ui/pointer_handler.h"

namespace engine::ui {

class RectTransform;

class Slider : public Component, public PointerHandler {
  public:
    float minValue = 0.0f;
    float maxValue = 1.0f;
    // Optional parts it moves: the fill grows from the left, the handle follows the value.
    RectTransform* fillRect = nullptr;
    RectTransform* handleRect = nullptr;

    [[nodiscard]] float value() const { return value_; }
    [[nodiscard]] float normalizedValue() const {
        return maxValue > minValue ? (value_ - minValue) / (maxValue - minValue) : 0.0f;
    }
    // Clamped to the range; the handlers run when the value actually changes.
    void SetValue(float newValue) {
        newValue = std::clamp(newValue, minValue, std::max(minValue, maxValue));
        if (newValue == value_) {
            return;
        }
        value_ = newValue;
        for (const auto& handler : onValueChanged) {
            handler(value_);
        }
    }
    void AddListener(std::function<void(float)> handler) {
        onValueChanged.push_back(std::move(handler));
    }

    void OnPointerDown(const PointerEvent& event) override { SetFromPoint(event.position); }
    void OnDrag(const PointerEvent& event) override { SetFromPoint(event.position); }

    std::vector<std::function<void(float)>> onValueChanged;

  protected:
    void LateUpdate() override;

  private:
    void SetFromPoint(glm::vec2 screenPoint);
    float value_ = 0.0f;
};

}  // namespace engine::ui
