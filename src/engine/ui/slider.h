// A slider of the interface: a value between a minimum and a maximum, and the handlers told
// when the value changes.
#pragma once

#include <algorithm>
#include <functional>
#include <vector>

#include "engine/component.h"

namespace engine::ui {

class Slider : public Component {
  public:
    float minValue = 0.0f;
    float maxValue = 1.0f;

    [[nodiscard]] float value() const { return value_; }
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

    std::vector<std::function<void(float)>> onValueChanged;

  private:
    float value_ = 0.0f;
};

}  // namespace engine::ui
