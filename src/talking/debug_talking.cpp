/*
 * Binds each slider and its text to one field of Talking, in a single pass at start. The values
 * flow from the loop to the panel once; afterwards each listener writes a move straight back into
 * the loop and refreshes the text. Talking reads these fields as it runs, so a new value counts
 * from its next check.
 */
#include "talking/debug_talking.h"

#include <string>

#include "engine/float_text.h"
#include "engine/log.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "talking/talking.h"

namespace pelko {

void DebugTalking::Awake() {
    // One missing part leaves the whole panel unwired, so the lines and listeners below can use
    // the pointers without further checks.
    if (talking == nullptr || SliderThresholdRec == nullptr || SliderRetrySecs == nullptr ||
        SliderMinRec == nullptr || SliderRecAudioLevel == nullptr || TextThresholdRec == nullptr ||
        TextRetrySecs == nullptr || TextMinRec == nullptr || TextRecAudioLevel == nullptr) {
        engine::log::Warning("DebugTalking is missing a slider, a text or the voice loop");
        return;
    }
    // Each range is twice the value held now: a level of 0.02 gives a maximum of 0.04.
    // Talking::Awake may halve both audio levels, so the range depends on whether it has run yet.
    SliderThresholdRec->maxValue = 2.0f * talking->minimumAudioLevel;
    SliderRetrySecs->maxValue = 2.0f * talking->volumeRetryTimeLongSecs;
    SliderMinRec->maxValue = 2.0f * static_cast<float>(talking->minimumRecordTimeMs);
    SliderRecAudioLevel->maxValue = 2.0f * talking->recordingAudioLevel;

    SliderThresholdRec->SetValue(talking->minimumAudioLevel);
    SliderRetrySecs->SetValue(talking->volumeRetryTimeLongSecs);
    SliderMinRec->SetValue(static_cast<float>(talking->minimumRecordTimeMs));
    SliderRecAudioLevel->SetValue(talking->recordingAudioLevel);

    TextThresholdRec->text = engine::FloatText(talking->minimumAudioLevel);
    TextRetrySecs->text = engine::FloatText(talking->volumeRetryTimeLongSecs);
    TextMinRec->text = std::to_string(talking->minimumRecordTimeMs);
    TextRecAudioLevel->text = engine::FloatText(talking->recordingAudioLevel);

    // The listeners come after the SetValue calls, so filling in the starting values does not run
    // them.
    SliderThresholdRec->AddListener([this](float value) {
        talking->minimumAudioLevel = value;
        TextThresholdRec->text = engine::FloatText(value);
    });
    SliderRetrySecs->AddListener([this](float value) {
        talking->volumeRetryTimeLongSecs = value;
        TextRetrySecs->text = engine::FloatText(value);
    });
    SliderMinRec->AddListener([this](float value) {
        // The cast drops the fraction: 749.6 is stored as 749 ms.
        talking->minimumRecordTimeMs = static_cast<std::int32_t>(value);
        TextMinRec->text = engine::FloatText(value);
    });
    SliderRecAudioLevel->AddListener([this](float value) {
        talking->recordingAudioLevel = value;
        TextRecAudioLevel->text = engine::FloatText(value);
    });
}

}  // namespace pelko
