// Plays the engine's mixer through an SDL audio device: SDL's thread calls back for each
// buffer and the mixer fills it. Opening fails softly: without a device the app is silent,
// and the main loop pulls the mixer by the clock (Advance), so sounds still end after their
// length and nothing waits for a sound that nobody hears.
#pragma once

#include <cstdint>
#include <vector>

namespace engine {
class AudioMixer;
}

namespace desktop {

class SdlAudioOutput {
  public:
    // 512 frames at 44.1 kHz is 11.6 ms: a sound started in a frame is heard within that frame.
    explicit SdlAudioOutput(engine::AudioMixer& mixer, int bufferFrames = 512);
    ~SdlAudioOutput();
    SdlAudioOutput(const SdlAudioOutput&) = delete;
    SdlAudioOutput& operator=(const SdlAudioOutput&) = delete;

    [[nodiscard]] bool open() const { return device_ != 0; }
    void Pause(bool paused);
    // Main thread, once a frame: without a device, mixes `seconds` of output into nothing.
    // Does nothing while a device pulls the mixer.
    void Advance(float seconds);

  private:
    static void Callback(void* user, std::uint8_t* stream, int bytes);

    engine::AudioMixer& mixer_;
    std::uint32_t device_ = 0;
    int bufferFrames_;
    double carry_ = 0.0;  // frames owed between calls of Advance
    std::vector<float> silent_;
};

}  // namespace desktop
