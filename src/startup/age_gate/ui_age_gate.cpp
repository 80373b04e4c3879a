/*
 * Keeps the chosen year in step with the wheel: a step changes ageYear and turns the wheel by one
 * label, and both wrap at the same ends. A step closes isAllowedToMove, and
 * AllowToMoveEventReciver opens it again.
 */
#include "startup/age_gate/ui_age_gate.h"

#include "platform/device.h"
#include "platform/services.h"
#include "startup/age_gate/ui_age_rotation.h"

namespace pelko::AgeGate {

void UiAgeGate::Start() {
    currentYear = platform::DeviceInfo().LocalNow().year;
    // The latest year that passes the test: in 2024 the wheel starts at 2009.
    ageYear = currentYear - allowedAge;
    if (ageRotation != nullptr) {
        ageRotation->Init(ageYear, minYear, currentYear);
    }
    isAllowedToMove = true;
}

void UiAgeGate::NextYear() {
    if (!isAllowedToMove) {
        return;
    }
    // Closed before the wheel is told to turn, so a held button cannot queue further steps.
    isAllowedToMove = false;
    ageYear = ageYear == currentYear ? minYear : ageYear + 1;
    if (ageRotation != nullptr) {
        ageRotation->Next();
    }
}

void UiAgeGate::PreviousYear() {
    if (!isAllowedToMove) {
        return;
    }
    isAllowedToMove = false;
    ageYear = ageYear == minYear ? currentYear : ageYear - 1;
    if (ageRotation != nullptr) {
        ageRotation->Prev();
    }
}

void UiAgeGate::Accept() {
    if (ageEvent.HasListeners() && isAllowedToMove) {
        ageEvent.Invoke(isAgeAllowed());
    }
}

}  // namespace pelko::AgeGate
