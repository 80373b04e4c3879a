// The year wheel: four labels in four slots, slot 2 showing the selected year, turned one slot
// per step with the years running in a circle from the first year to the last.
#pragma once

#include <vector>

#include "engine/component.h"
#include "engine/scene_event.h"
#include "startup/age_gate/element_data.h"

namespace pelko::AgeGate {

class ElementUiAgeRotation;

class UiAgeRotation : public engine::Component {
  public:
    // Raised once every label has come to rest after a step.
    engine::SceneEvent<> allowToMoveEvent;
    // In slot order.
    std::vector<ElementUiAgeRotation*> texts;
    std::vector<ElementData> elementsData;
    int minYear = 0;
    int maxYear = 0;
    int age = 0;
    int howManyMoveElementFinished = 0;

    void Init(int ageValue, int min, int maxY);
    void Next();
    void Prev();
    void FinishMoveEventReciver();
};

}  // namespace pelko::AgeGate
