// The engine's one mixer. Sources play clips into groups; each group runs its effect chain
// and adds into the output. The main loop changes things only by posting commands (a short
// lock to hand them over); the audio thread applies them at the start of each Mix and
// publishes back only which plays have finished. The audio thread never calls scene code.
// New groups and their effects travel the same way, so scenes may build them while a device
// is already pulling the mixer.
//
// A group keeps processing for `tailSeconds` after its last source stops, so effects that
// delay their output (the voice changer) play out their tail; a group that has gone quiet
// starts its next sound with cleared effects.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_effect.h"

namespace engine {

class AudioMixer;

class AudioMixerGroup {
  public:
    [[nodiscard]] const std::string& name() const { return name_; }
    [[nodiscard]] int channels() const { return channels_; }

    // Main thread. Appends to the chain; the effect belongs to the audio thread from here on,
    // so it is configured before it is added (later changes go through exposed parameters).
    void AddEffect(std::unique_ptr<AudioEffect> effect);
    // Makes `parameter` of the effect at `effectIndex` settable as `exposedName`.
    void Expose(std::string exposedName, std::size_t effectIndex, std::string parameter);

    std::atomic<float> tailSeconds{0.3f};

  private:
    friend class AudioMixer;
    AudioMixerGroup(AudioMixer& mixer, std::string name, int channels)
        : mixer_(mixer), name_(std::move(name)), channels_(channels) {}

    struct Exposed {
        std::string name;
        std::size_t effect;
        std::string parameter;
    };

    AudioMixer& mixer_;
    std::string name_;
    int channels_;
    std::vector<Exposed> exposed_;  // main thread
    // Audio thread only.
    std::vector<std::unique_ptr<AudioEffect>> effects_;
    std::vector<float> buffer_;
    long tailFramesLeft_ = 0;
    bool prepared_ = false;
};

using VoiceId = int;

class AudioMixer {
  public:
    static constexpr int kMaxVoices = 256;

    explicit AudioMixer(int sampleRate = 44100, int channels = 2);
    ~AudioMixer();
    AudioMixer(const AudioMixer&) = delete;
    AudioMixer& operator=(const AudioMixer&) = delete;

    [[nodiscard]] int sampleRate() const { return sampleRate_; }
    [[nodiscard]] int channels() const { return channels_; }

    // Main thread, while building the scenes' audio. Sources without a group play through
    // "Master"; every group adds into the output. `channels` 1 makes a mono group (voices).
    AudioMixerGroup& CreateGroup(std::string name, int channels = 0);
    [[nodiscard]] AudioMixerGroup* FindGroup(std::string_view name);
    [[nodiscard]] AudioMixerGroup& master() { return *master_; }

    // Main thread. Voices are the sources' slots; -1 when all are taken.
    [[nodiscard]] VoiceId CreateVoice();
    void DestroyVoice(VoiceId voice);
    void Play(VoiceId voice, std::shared_ptr<AudioClip> clip, bool loop, float volume,
              AudioMixerGroup* group);
    void Stop(VoiceId voice);
    void SetVolume(VoiceId voice, float volume);
    // True from Play until the clip ends (or Stop); false for a looping clip only after Stop.
    [[nodiscard]] bool IsPlaying(VoiceId voice) const;
    // Clip frames of the current play already mixed into the output (0 until its first
    // block has been mixed).
    [[nodiscard]] long PlayedFrames(VoiceId voice) const;
    // Sets an exposed parameter of a group by its exposed name; false when no group has it.
    bool SetFloat(std::string_view exposedName, float value);

    // Audio thread (or a test): fills `out` (interleaved, channels() per frame).
    void Mix(std::span<float> out);

  private:
    friend class AudioMixerGroup;

    struct Command {
        enum class Kind {
            Play,
            Stop,
            Volume,
            Parameter,
            Destroy,
            AddGroup,
            AddEffect
        } kind = Kind::Play;
        VoiceId voice = -1;
        std::shared_ptr<AudioClip> clip;
        bool loop = false;
        float volume = 1.0f;
        AudioMixerGroup* group = nullptr;
        std::size_t effect = 0;
        std::string parameter;
        std::uint64_t generation = 0;
        std::unique_ptr<AudioEffect> newEffect;
    };
    struct Voice {  // audio thread
        std::shared_ptr<AudioClip> clip;
        AudioMixerGroup* group = nullptr;
        double position = 0.0;
        float volume = 1.0f;
        bool loop = false;
        bool playing = false;
        std::uint64_t generation = 0;
        std::vector<float> scratch;
    };
    struct VoiceRequest {  // main thread
        bool used = false;
        bool playing = false;
        std::uint64_t generation = 0;
    };

    void Post(Command command);
    void Apply(Command& command);
    void MixVoice(Voice& voice, std::span<float> groupBuffer, int groupChannels);

    int sampleRate_;
    int channels_;
    std::vector<std::unique_ptr<AudioMixerGroup>> groups_;  // main thread: owns every group
    AudioMixerGroup* master_ = nullptr;
    std::vector<AudioMixerGroup*> mixing_;  // audio thread: the groups handed over so far

    std::mutex commandsMutex_;
    std::vector<Command> commands_;
    std::vector<Command> applying_;  // audio thread

    std::array<Voice, kMaxVoices> voices_;                         // audio thread
    std::array<VoiceRequest, kMaxVoices> requests_;                // main thread
    std::array<std::atomic<std::uint64_t>, kMaxVoices> finished_;  // audio → main
    std::array<std::atomic<long>, kMaxVoices> played_;             // audio → main
};

}  // namespace engine
