// The voice loop's tuning panel: four sliders with their texts edit four thresholds of
// Talking live, for tuning on a device.
#pragma once

#include "engine/component.h"

namespace engine::ui {
class Slider;
class Text;
}  // namespace engine::ui

namespace pelko {

class Talking;

class DebugTalking : public engine::Component {
  public:
    engine::ui::Text* TextThresholdRec = nullptr;
    engine::ui::Text* TextRetrySecs = nullptr;
    engine::ui::Text* TextMinRec = nullptr;
    engine::ui::Text* TextRecAudioLevel = nullptr;
    engine::ui::Slider* SliderThresholdRec = nullptr;
    engine::ui::Slider* SliderRetrySecs = nullptr;
    engine::ui::Slider* SliderMinRec = nullptr;
    engine::ui::Slider* SliderRecAudioLevel = nullptr;
    Talking* talking = nullptr;

  protected:
    void Awake() override;
};

}  // namespace pelko
