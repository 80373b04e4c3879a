/*
 * Records from an SDL capture device into a streaming audio clip. Start opens the device and
 * returns the clip, SDL's audio thread appends samples to it in Callback, and End closes the
 * device. There is one capture at a time, so the device names given to End, GetPosition and
 * IsRecording are ignored. The position and recording queries also notice a lost device and end
 * its capture.
 */
#include "backends/sdl/sdl_microphone.h"

#include <SDL.h>

#include <span>

#include "engine/audio/audio_clip.h"
#include "engine/log.h"

namespace desktop {

// SDL keeps a raw pointer to this as the callback's user data, so it lives on the heap at a fixed
// address and must not be freed before the device is closed. The shared clip stays usable for
// whoever received it from Start after the capture ends.
struct SdlMicrophone::Capture {
    SDL_AudioDeviceID device = 0;
    std::string name;
    std::shared_ptr<engine::AudioClip> clip;
    bool loop = false;
};

SdlMicrophone::SdlMicrophone() {
    audioReady_ = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
    if (!audioReady_) {
        engine::log::Error(std::string("Microphone is off: ") + SDL_GetError());
    }
}

SdlMicrophone::~SdlMicrophone() {
    // The capture device must be closed before the audio subsystem is released.
    End({});
    if (audioReady_) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
}

std::vector<std::string> SdlMicrophone::devices() const {
    std::vector<std::string> names;
    if (!audioReady_) {
        return names;
    }
    // The argument 1 asks for capture devices rather than outputs.
    const int count = SDL_GetNumAudioDevices(1);
    for (int i = 0; i < count; ++i) {
        if (const char* name = SDL_GetAudioDeviceName(i, 1)) {
            names.emplace_back(name);
        }
    }
    return names;
}

platform::MicrophoneCaps SdlMicrophone::GetDeviceCaps(const std::string&) const {
    return {};
}

std::shared_ptr<engine::AudioClip> SdlMicrophone::Start(const std::string& device, bool loop,
                                                        int lengthSeconds, int frequency) {
    End(device);  // a device that is capturing starts again from sample 0
    if (!audioReady_) {
        return nullptr;
    }
    auto capture = std::make_unique<Capture>();
    capture->name = device;
    capture->loop = loop;
    // The length is in frames: 10 seconds at 44100 Hz make a mono clip of 441000.
    capture->clip =
        engine::AudioClip::CreateStreaming("Microphone", lengthSeconds * frequency, 1, frequency);
    SDL_AudioSpec wanted{};
    wanted.freq = frequency;
    wanted.format = AUDIO_F32SYS;
    wanted.channels = 1;
    wanted.samples = 512;
    wanted.callback = &SdlMicrophone::Callback;
    wanted.userdata = capture.get();
    capture->device =
        SDL_OpenAudioDevice(device.empty() ? nullptr : device.c_str(), 1, &wanted, nullptr, 0);
    // An empty device name chose the default one. On failure the new capture is simply dropped;
    // the earlier one was already ended above, so nothing is recording.
    if (capture->device == 0) {
        engine::log::Error("Microphone \"" + device + "\" cannot be opened: " + SDL_GetError());
        return nullptr;
    }
    // Callbacks may begin before capture_ is set. That works because Callback uses just the
    // Capture pointer, and moving the unique_ptr does not move the object.
    SDL_PauseAudioDevice(capture->device, 0);
    capture_ = std::move(capture);
    return capture_->clip;
}

void SdlMicrophone::Callback(void* user, std::uint8_t* stream, int bytes) {
    auto* capture = static_cast<Capture*>(user);
    std::span<const float> samples(reinterpret_cast<const float*>(stream),
                                   static_cast<std::size_t>(bytes) / sizeof(float));
    engine::AudioClip& clip = *capture->clip;
    while (!samples.empty()) {
        // A buffer can straddle the clip's end. With 100 frames of room and 512 samples, 100 are
        // appended; a looping capture then restarts the stream and puts the other 412 at its
        // beginning, while a non-looping one drops them.
        const auto room = static_cast<std::size_t>(clip.samples() - clip.writtenFrames());
        if (room == 0) {
            if (!capture->loop) {
                return;
            }
            clip.RestartStream();
            continue;
        }
        const std::size_t now = std::min(room, samples.size());
        clip.Append(samples.first(now));
        samples = samples.subspan(now);
    }
}

// SDL reports a capture device as stopped once it is lost, for example unplugged. Nothing watches
// for this in the background, so it comes to light at the next query.
void SdlMicrophone::CheckDevice() {
    if (capture_ && SDL_GetAudioDeviceStatus(capture_->device) == SDL_AUDIO_STOPPED) {
        engine::log::Error("Microphone \"" + capture_->name + "\" went away; the capture ended");
        End({});
    }
}

// Gives the frames written since the clip last started over, so a looping capture's position jumps
// back. It is 0 without a capture, including when this very call finds the device gone.
int SdlMicrophone::GetPosition(const std::string&) {
    CheckDevice();
    return capture_ ? capture_->clip->writtenFrames() : 0;
}

bool SdlMicrophone::IsRecording(const std::string&) {
    CheckDevice();
    return capture_ != nullptr;
}

void SdlMicrophone::End(const std::string&) {
    if (capture_) {
        // Closing must come before the reset, which frees the Capture that the callback reads.
        SDL_CloseAudioDevice(capture_->device);  // waits for the callback to finish
        capture_.reset();
    }
}

// Permission is judged by whether the default capture device opens. The first answer is kept, so a
// microphone connected later does not change it.
bool SdlMicrophone::HasPermission() {
    if (!permission_) {
        bool granted = false;
        if (audioReady_ && SDL_GetNumAudioDevices(1) > 0) {
            SDL_AudioSpec wanted{};
            wanted.freq = 44100;
            wanted.format = AUDIO_F32SYS;
            wanted.channels = 1;
            wanted.samples = 512;
            // The probe is not unpaused, so it delivers no samples before it is closed.
            const SDL_AudioDeviceID probe = SDL_OpenAudioDevice(nullptr, 1, &wanted, nullptr, 0);
            granted = probe != 0;
            if (probe != 0) {
                SDL_CloseAudioDevice(probe);
            }
        }
        permission_ = granted;
    }
    return *permission_;
}

}  // namespace desktop
