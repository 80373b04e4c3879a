// The headless audio device: pulls exactly what the mixer produces, frame by frame with the
// virtual clock, and keeps it, so a test can check what the child would hear.
#pragma once

#include <filesystem>
#include <vector>

namespace engine {
class AudioMixer;
}

namespace headless {

class HeadlessAudioOutput {
  public:
    explicit HeadlessAudioOutput(engine::AudioMixer& mixer) : mixer_(mixer) {}

    // Mixes `seconds` more of output (block by block, as a device callback would).
    void Render(float seconds);
    // Interleaved samples heard so far, in the mixer's channel count.
    [[nodiscard]] const std::vector<float>& recorded() const { return recorded_; }
    void Clear() { recorded_.clear(); }
    bool SaveWav(const std::filesystem::path& file) const;

    int blockFrames = 512;

  private:
    engine::AudioMixer& mixer_;
    std::vector<float> recorded_;
    double carry_ = 0.0;
};

}  // namespace headless
