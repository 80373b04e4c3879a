/*
 * Turns a ring of year labels by handing each one the next slot's resting place. Init records the
 * slots from the labels as they stand, Next and Prev move every label by one slot, and
 * FinishMoveEventReciver counts the arrivals. The chosen year rests in slot 2.
 */
#include "startup/age_gate/ui_age_rotation.h"

#include <string>

#include "engine/ui/text.h"
#include "startup/age_gate/element_ui_age_rotation.h"

namespace pelko::AgeGate {

void UiAgeRotation::Init(int ageValue, int min, int maxY) {
    elementsData.clear();
    for (std::size_t i = 0; i < texts.size(); ++i) {
        ElementUiAgeRotation& label = *texts[i];
        // The labels must be at rest here, because what they show now becomes the fixed set of
        // slots.
        ElementData slot = label.Current();
        slot.position = static_cast<int>(i);
        elementsData.push_back(slot);
        if (label.texto != nullptr) {
            // Slot 2 gets ageValue itself; with 2009, slots 0 to 3 read 2007 to 2010. There is no
            // wrap at either end of the range here.
            label.texto->text = std::to_string(ageValue + static_cast<int>(i) - 2);
        }
        label.SetInitValues(slot);
    }
    minYear = min;
    maxYear = maxY;
    age = ageValue;
}

void UiAgeRotation::Next() {
    if (elementsData.empty() || elementsData.size() != texts.size()) {
        return;  // not built yet
    }
    int label = age + 2;
    if (label > maxYear) {
        // Wraps past the newest year. With 1900 to 2024, age 2023 gives 2024 % 2024 = 0, so 1900;
        // age 2024 gives 1, so 1901.
        label = minYear + ((age + 1) % maxYear);
    }
    age = age == maxYear ? minYear : age + 1;
    const int last = static_cast<int>(elementsData.size()) - 1;
    for (ElementUiAgeRotation* element : texts) {
        const int slot = element->GetPosition();
        // The label leaving slot 0 goes round to the last slot, so it is the one that needs a new
        // year.
        if (slot == 0 && element->texto != nullptr) {
            element->texto->text = std::to_string(label);
        }
        element->Move(elementsData[static_cast<std::size_t>(slot == 0 ? last : slot - 1)]);
    }
}

void UiAgeRotation::Prev() {
    if (elementsData.empty() || elementsData.size() != texts.size()) {
        return;  // not built yet
    }
    int label = age - 2;
    if (label < minYear) {
        // Wraps below the oldest year: with 1900 to 2024, age 1901 gives 2024 and age 1900 gives
        // 2023.
        label = (age - 1 - minYear) + maxYear;
    }
    age = age == minYear ? maxYear : age - 1;
    const int count = static_cast<int>(elementsData.size());
    for (ElementUiAgeRotation* element : texts) {
        const int slot = element->GetPosition();
        // The text is renewed as a label leaves slot 0 for slot 1. The one coming round from the
        // last slot keeps its old year until the next step rewrites it.
        if (slot == 0 && element->texto != nullptr) {
            element->texto->text = std::to_string(label);
        }
        element->Move(elementsData[static_cast<std::size_t>((slot + 1) % count)]);
    }
}

void UiAgeRotation::FinishMoveEventReciver() {
    ++howManyMoveElementFinished;
    // Only the last arrival raises the event, once per turn, and the count restarts for the next
    // one.
    if (howManyMoveElementFinished == static_cast<int>(texts.size())) {
        howManyMoveElementFinished = 0;
        allowToMoveEvent.Invoke();
    }
}

}  // namespace pelko::AgeGate
