/*
 * Feeds the mixer's sound to an SDL device, or discards it at the same pace when there is none.
 * The constructor settles which: a nonzero device_ means SDL's thread pulls the mixer through
 * Callback, and zero means Advance does so on the main thread. The two do not pull at once. The
 * mixer is held by reference and must outlive this object.
 */
#include "backends/sdl/sdl_audio_output.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <span>
#include <string>

#include "engine/audio/audio_mixer.h"
#include "engine/log.h"

namespace desktop {

SdlAudioOutput::SdlAudioOutput(engine::AudioMixer& mixer, int bufferFrames)
    : mixer_(mixer), bufferFrames_(std::max(bufferFrames, 64)) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        engine::log::Error(std::string("Audio is off: ") + SDL_GetError() +
                           "; sounds play silently, in time");
        return;
    }
    SDL_AudioSpec wanted{};
    wanted.freq = mixer.sampleRate();
    // Native-endian floats let Callback treat SDL's byte buffer as a float array.
    wanted.format = AUDIO_F32SYS;
    wanted.channels = static_cast<Uint8>(mixer.channels());
    wanted.samples = static_cast<Uint16>(bufferFrames);
    wanted.callback = &SdlAudioOutput::Callback;
    wanted.userdata = this;
    SDL_AudioSpec obtained{};
    // The final 0 allows no format changes, so Callback gets the mixer's own rate and channels
    // whatever the hardware uses.
    device_ = SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, 0);  // SDL converts for us
    if (device_ == 0) {
        engine::log::Error(std::string("Audio is off: no output device (") + SDL_GetError() +
                           "); sounds play silently, in time");
        // Balances the init above, since the destructor quits the subsystem only for an open
        // device.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return;
    }
    engine::log::Info("Audio output: " + std::string(SDL_GetCurrentAudioDriver()) + ", " +
                      std::to_string(obtained.freq) + " Hz");
    // SDL opens devices paused; this starts the callbacks.
    SDL_PauseAudioDevice(device_, 0);
}

SdlAudioOutput::~SdlAudioOutput() {
    if (device_ != 0) {
        // Closing comes first: it ends the callbacks that use this object.
        SDL_CloseAudioDevice(device_);
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
}

void SdlAudioOutput::Pause(bool paused) {
    if (device_ != 0) {
        SDL_PauseAudioDevice(device_, paused ? 1 : 0);
    }
}

void SdlAudioOutput::Advance(float seconds) {
    if (device_ != 0 || seconds <= 0.0f) {
        return;
    }
    // At 44100 Hz, 1/64 s is 689.0625 frames: 689 are mixed and 0.0625 carried, so every sixteenth
    // such call mixes 690.
    const double exact = static_cast<double>(seconds) * mixer_.sampleRate() + carry_;
    // The small allowance lets 734.9999 count as 735; the carry then turns slightly negative and
    // evens out later.
    auto frames = static_cast<std::size_t>(std::floor(exact + 1e-3));
    carry_ = exact - static_cast<double>(frames);
    const auto channels = static_cast<std::size_t>(mixer_.channels());
    while (frames > 0) {
        // A long step is mixed in buffer-sized pieces: with 512, 735 frames go as 512 and 223.
        const std::size_t now = std::min(frames, static_cast<std::size_t>(bufferFrames_));
        silent_.resize(now * channels);
        mixer_.Mix(silent_);
        frames -= now;
    }
}

void SdlAudioOutput::Callback(void* user, std::uint8_t* stream, int bytes) {
    auto* self = static_cast<SdlAudioOutput*>(user);
    self->mixer_.Mix(std::span<float>(reinterpret_cast<float*>(stream),
                                      static_cast<std::size_t>(bytes) / sizeof(float)));
}

}  // namespace desktop
