/*
 * Hands a component's settings to the mixer through one voice, taken at construction and given
 * back in OnDestroy. A source that got no voice stays silent, since the mixer ignores -1.
 */
#include "engine/audio/audio_source.h"

#include "engine/engine.h"
#include "engine/log.h"

namespace engine {

AudioSource::AudioSource() : voice_(engine().audio().CreateVoice()) {}

AudioSource::~AudioSource() = default;

void AudioSource::Play() {
    if (!clip) {
        log::Warning("AudioSource on \"" + gameObject().name() + "\" has no clip to play");
        return;
    }
    if (!isActiveAndEnabled()) {
        return;  // a disabled source stays silent
    }
    // loop and volume are copied here; changing loop takes effect at the next Play.
    engine().audio().Play(voice_, clip, loop, volume, outputAudioMixerGroup);
}

void AudioSource::Stop() {
    engine().audio().Stop(voice_);
}

bool AudioSource::isPlaying() const {
    return engine().audio().IsPlaying(voice_);
}

long AudioSource::timeSamples() const {
    return engine().audio().PlayedFrames(voice_);
}

void AudioSource::SetVolume(float newVolume) {
    volume = newVolume;
    engine().audio().SetVolume(voice_, newVolume);
}

void AudioSource::OnDisable() {
    Stop();
}

void AudioSource::OnDestroy() {
    engine().audio().DestroyVoice(voice_);
    // Later calls on this source are then ignored by the mixer.
    voice_ = -1;
}

}  // namespace engine
