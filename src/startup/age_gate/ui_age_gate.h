// The age gate: the year of birth chosen on the wheel, and on accept whether the user is old
// enough (15 years by calendar year). Steps and accept wait while the wheel turns.
#pragma once

#include "engine/component.h"
#include "engine/scene_event.h"

namespace pelko::AgeGate {

class UiAgeRotation;

class UiAgeGate : public engine::Component {
  public:
    engine::SceneEvent<bool> ageEvent;
    UiAgeRotation* ageRotation = nullptr;
    int ageYear = 0;
    int currentYear = 0;
    int minYear = 1900;
    int allowedAge = 15;
    bool isAllowedToMove = false;

    void NextYear();
    void PreviousYear();
    void Accept();
    void AllowToMoveEventReciver() { isAllowedToMove = true; }
    [[nodiscard]] bool isAgeAllowed() const { return currentYear - ageYear >= allowedAge; }

  protected:
    void Start() override;
};

}  // namespace pelko::AgeGate
