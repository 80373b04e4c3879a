// Microphone capture: devices by name, and captures that fill a streaming clip in real time
// from sample 0.
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace engine {
class AudioClip;
}

namespace platform {

struct MicrophoneCaps {
    // Lowest and highest capture rate in Hz; both 0 when the device takes any rate.
    int minFrequency = 0;
    int maxFrequency = 0;
};

class Microphone {
  public:
    virtual ~Microphone() = default;

    [[nodiscard]] virtual std::vector<std::string> devices() const = 0;
    [[nodiscard]] virtual MicrophoneCaps GetDeviceCaps(const std::string& device) const = 0;
    // Starts a mono capture of `lengthSeconds` at `frequency` into a new clip; a device that is
    // already capturing starts again from sample 0. nullptr, with a log line, on failure.
    virtual std::shared_ptr<engine::AudioClip> Start(const std::string& device, bool loop,
                                                     int lengthSeconds, int frequency) = 0;
    // The index of the next sample the running capture will write; 0 when none runs. An empty
    // name means the device capturing now.
    [[nodiscard]] virtual int GetPosition(const std::string& device) = 0;
    [[nodiscard]] virtual bool IsRecording(const std::string& device) = 0;
    virtual void End(const std::string& device) = 0;
    // The record-audio permission; never asks the user.
    [[nodiscard]] virtual bool HasPermission() = 0;
};

}  // namespace platform
