// A microphone fed from a WAV file or from given samples, in step with the virtual clock:
// each frame of dt seconds delivers dt x rate samples (the fractions carry over), so a test
// knows exactly which samples the app has heard.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/microphone.h"

namespace headless {

class HeadlessMicrophone final : public platform::Microphone {
  public:
    static constexpr const char* kDeviceName = "Headless Microphone";

    // What the microphone hears, at `rate`; after it, silence (or the sound again if looped).
    void Feed(std::vector<float> samples, int rate, bool repeat = false);
    // Mono WAV or OGG; false, with a log line, when it cannot be read.
    bool FeedFile(const std::filesystem::path& file, bool repeat = false);
    // Delivers `seconds` worth of samples to the running capture; without one, the sound
    // goes by unheard.
    void Advance(float seconds);

    std::vector<std::string> devices() const override;
    platform::MicrophoneCaps GetDeviceCaps(const std::string& device) const override;
    std::shared_ptr<engine::AudioClip> Start(const std::string& device, bool loop,
                                             int lengthSeconds, int frequency) override;
    int GetPosition(const std::string& device) override;
    bool IsRecording(const std::string& device) override;
    void End(const std::string& device) override;
    bool HasPermission() override { return permission; }

    // The first sample of a capture arrives this long after Start, as on a real device; what
    // sounds before it goes by unheard.
    float startLatencySeconds = 0.0f;
    bool permission = true;
    bool present = true;            // false: no capture device at all
    platform::MicrophoneCaps caps;  // both 0: any rate
    int starts = 0;

  private:
    std::vector<float> source_;
    int sourceRate_ = 44100;
    bool repeat_ = false;
    double sourcePosition_ = 0.0;  // in source samples
    std::shared_ptr<engine::AudioClip> capture_;
    bool loop_ = false;
    double carry_ = 0.0;
    std::size_t latencyLeft_ = 0;  // samples still to go by unheard
};

}  // namespace headless
