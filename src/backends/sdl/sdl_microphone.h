// Microphone capture through SDL: SDL's capture thread appends to the streaming clip. A
// device that disappears ends the capture with a log line.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/microphone.h"

namespace desktop {

class SdlMicrophone final : public platform::Microphone {
  public:
    SdlMicrophone();
    ~SdlMicrophone() override;
    SdlMicrophone(const SdlMicrophone&) = delete;
    SdlMicrophone& operator=(const SdlMicrophone&) = delete;

    std::vector<std::string> devices() const override;
    // SDL converts any rate: both 0.
    platform::MicrophoneCaps GetDeviceCaps(const std::string& device) const override;
    std::shared_ptr<engine::AudioClip> Start(const std::string& device, bool loop,
                                             int lengthSeconds, int frequency) override;
    int GetPosition(const std::string& device) override;
    bool IsRecording(const std::string& device) override;
    void End(const std::string& device) override;
    // Granted when a capture device can be opened.
    bool HasPermission() override;

  private:
    struct Capture;
    static void Callback(void* user, std::uint8_t* stream, int bytes);
    void CheckDevice();

    bool audioReady_ = false;
    std::unique_ptr<Capture> capture_;
    std::optional<bool> permission_;
};

}  // namespace desktop
