/*
 * Each Render call turns elapsed seconds into whole frames, pulls them from the mixer in blocks
 * and appends them to one growing recording, which SaveWav copies into a clip to write out.
 */
#include "backends/headless/headless_audio_output.h"

#include <cmath>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_mixer.h"

namespace headless {

void HeadlessAudioOutput::Render(float seconds) {
    const double exact = static_cast<double>(seconds) * mixer_.sampleRate() + carry_;
    // The fraction left over goes to the next call: 1/60 s at 22050 Hz is 367.5 frames, so calls
    // alternate between 367 and 368.
    auto frames = static_cast<std::size_t>(std::floor(exact + 1e-3));
    carry_ = exact - static_cast<double>(frames);
    const auto channels = static_cast<std::size_t>(mixer_.channels());
    std::vector<float> block;
    while (frames > 0) {
        const std::size_t now = std::min(frames, static_cast<std::size_t>(blockFrames));
        block.assign(now * channels, 0.0f);
        mixer_.Mix(block);
        recorded_.insert(recorded_.end(), block.begin(), block.end());
        frames -= now;
    }
}

bool HeadlessAudioOutput::SaveWav(const std::filesystem::path& file) const {
    const int channels = mixer_.channels();
    auto clip = engine::AudioClip::Create("output", static_cast<int>(recorded_.size()) / channels,
                                          channels, mixer_.sampleRate());
    clip->SetData(recorded_, 0);
    return clip->SaveWav(file);
}

}  // namespace headless
