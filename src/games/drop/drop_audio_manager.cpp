/*
 * Keeps a weak handle to the current sound player and drives its two sources, one for music and
 * one for effects. Awake registers the instance, Manager() looks it up and RemoveAll() forgets it,
 * so callers must test the pointer each time. A source that was not assigned makes its methods do
 * nothing.
 */
#include "games/drop/drop_audio_manager.h"

#include "engine/audio/audio_source.h"
#include "engine/handle.h"

namespace pelko {
namespace {

engine::Handle<Drop_AudioManager>& Instance() {
    static engine::Handle<Drop_AudioManager> manager;
    return manager;
}

}  // namespace

Drop_AudioManager* Drop_AudioManager::Manager() {
    return Instance().Get();
}

void Drop_AudioManager::RemoveAll() {
    Instance() = {};
}

void Drop_AudioManager::Awake() {
    // A later instance replaces an earlier one here, so the last to awake is the one found.
    Instance() = HandleAs<Drop_AudioManager>();
}

void Drop_AudioManager::PlayMusic() {
    if (musicAudioSource == nullptr) {
        return;
    }
    // The source takes its loop setting when it starts.
    musicAudioSource->loop = true;
    // Music already running carries on from where it is instead of starting over.
    if (!musicAudioSource->isPlaying()) {
        musicAudioSource->Play();
    }
}

void Drop_AudioManager::StopMusic() {
    if (musicAudioSource != nullptr) {
        musicAudioSource->Stop();
    }
}

void Drop_AudioManager::PlaySound(Sounds s) {
    if (soundsAudioSource == nullptr) {
        return;
    }
    switch (s) {
        case Sounds::EATING:
            soundsAudioSource->clip = eating;
            break;
        case Sounds::CATAPLOF:
            soundsAudioSource->clip = cataplof;
            break;
        case Sounds::COUNT:
            soundsAudioSource->clip = count;
            break;
    }
    // Play comes after the switch so that it starts the clip just chosen.
    soundsAudioSource->Play();
}

void Drop_AudioManager::StopSound() {
    if (soundsAudioSource != nullptr) {
        soundsAudioSource->Stop();
    }
}

}  // namespace pelko
