#include "backends/sdl/sdl_audio_output.h"

#include <SDL.h>

#include <span>
#include <string>

#include "engine/audio/audio_mixer.h"
#include "engine/log.h"

namespace desktop {

SdlAudioOutput::SdlAudioOutput(engine::AudioMixer& mixer, int bufferFrames) : mixer_(mixer) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        engine::log::Error(std::string("Audio is off: ") + SDL_GetError());
        return;
    }
    SDL_AudioSpec wanted{};
    wanted.freq = mixer.sampleRate();
    wanted.format = AUDIO_F32SYS;
    wanted.channels = static_cast<Uint8>(mixer.channels());
    wanted.samples = static_cast<Uint16>(bufferFrames);
    wanted.callback = &SdlAudioOutput::Callback;
    wanted.userdata = this;
    SDL_AudioSpec obtained{};
    device_ = SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, 0);  // SDL converts for us
    if (device_ == 0) {
        engine::log::Error(std::string("Audio is off: no output device (") + SDL_GetError() + ")");
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return;
    }
    engine::log::Info("Audio output: " + std::string(SDL_GetCurrentAudioDriver()) + ", " +
                      std::to_string(obtained.freq) + " Hz");
    SDL_PauseAudioDevice(device_, 0);
}

SdlAudioOutput::~SdlAudioOutput() {
    if (device_ != 0) {
        SDL_CloseAudioDevice(device_);
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
}

void SdlAudioOutput::Pause(bool paused) {
    if (device_ != 0) {
        SDL_PauseAudioDevice(device_, paused ? 1 : 0);
    }
}

void SdlAudioOutput::Callback(void* user, std::uint8_t* stream, int bytes) {
    auto* self = static_cast<SdlAudioOutput*>(user);
    self->mixer_.Mix(std::span<float>(reinterpret_cast<float*>(stream),
                                      static_cast<std::size_t>(bytes) / sizeof(float)));
}

}  // namespace desktop
