/*
 * Streams each block through a SoundTouch stretcher and writes the result back over the input. The
 * constructor and Prepare both apply the full settings, so the stretcher is set up even before the
 * group's format is known. Reset only drops the buffered sound and keeps the settings.
 */
#include "engine/audio/pitch_shift_effect.h"

#include <soundtouch/SoundTouch.h>

#include <algorithm>

namespace engine {

PitchShiftEffect::PitchShiftEffect(PitchShiftSettings settings)
    : settings_(settings), stretcher_(std::make_unique<soundtouch::SoundTouch>()) {
    Configure();
}

PitchShiftEffect::~PitchShiftEffect() = default;

void PitchShiftEffect::Configure() {
    stretcher_->setSampleRate(static_cast<unsigned>(sampleRate_));
    stretcher_->setChannels(static_cast<unsigned>(channels_));
    // Tempo and rate stay at 1, so only the pitch changes and, over time, as many frames come out
    // as go in.
    stretcher_->setTempo(1.0);
    stretcher_->setRate(1.0);
    stretcher_->setPitchSemiTones(static_cast<double>(settings_.semitones));
    stretcher_->setSetting(SETTING_USE_QUICKSEEK, 0);
    stretcher_->setSetting(SETTING_USE_AA_FILTER, settings_.antiAliasFilter ? 1 : 0);
    stretcher_->setSetting(SETTING_SEQUENCE_MS, settings_.sequenceMs);
    stretcher_->setSetting(SETTING_SEEKWINDOW_MS, settings_.seekWindowMs);
    stretcher_->setSetting(SETTING_OVERLAP_MS, settings_.overlapMs);
}

void PitchShiftEffect::Prepare(int sampleRate, int channels) {
    sampleRate_ = std::max(sampleRate, 1);
    channels_ = std::clamp(channels, 1, 2);
    Configure();
    // Drops anything buffered under the earlier format.
    stretcher_->clear();
}

void PitchShiftEffect::Process(std::span<float> interleaved) {
    const auto channels = static_cast<std::size_t>(channels_);
    const auto frames = static_cast<unsigned>(interleaved.size() / channels);
    stretcher_->putSamples(interleaved.data(), frames);
    unsigned received = 0;
    // One call may return fewer frames than asked, so it is repeated until the block is full or
    // nothing is ready. If 200 of 512 frames come, the last 312 are silence.
    while (received < frames) {
        const unsigned got =
            stretcher_->receiveSamples(interleaved.data() + received * channels, frames - received);
        if (got == 0) {
            break;
        }
        received += got;
    }
    // Until the stretcher has enough input it gives less than it took: silence fills in.
    std::fill(interleaved.begin() + static_cast<std::ptrdiff_t>(received * channels),
              interleaved.end(), 0.0f);
}

void PitchShiftEffect::Reset() {
    stretcher_->clear();
}

bool PitchShiftEffect::SetParameter(std::string_view name, float value) {
    if (name != "semitones") {
        return false;
    }
    // Kept in the settings too, so a later Configure does not bring the old pitch back.
    settings_.semitones = value;
    stretcher_->setPitchSemiTones(static_cast<double>(value));
    return true;
}

}  // namespace engine
