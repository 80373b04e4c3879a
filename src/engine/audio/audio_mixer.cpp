/*
 * Mixes the playing voices into their groups, runs each group's effects and adds the results into
 * one clamped output. Main-thread calls change only their own bookkeeping and post commands; Mix
 * takes the whole queue in one swap, applies it in posting order, then renders a block. Progress
 * comes back through two atomic arrays, holding for each voice the generation of its last finished
 * play and its position in the clip. The generation number lets the main thread tell a new play
 * from the end of an older one.
 */
#include "engine/audio/audio_mixer.h"

#include <algorithm>
#include <cmath>

#include "engine/log.h"

namespace engine {

void AudioMixerGroup::AddEffect(std::unique_ptr<AudioEffect> effect) {
    if (!effect) {
        return;
    }
    AudioMixer::Command command;
    command.kind = AudioMixer::Command::Kind::AddEffect;
    command.group = this;
    command.newEffect = std::move(effect);
    mixer_.Post(std::move(command));
}

void AudioMixerGroup::Expose(std::string exposedName, std::size_t effectIndex,
                             std::string parameter) {
    exposed_.push_back({std::move(exposedName), effectIndex, std::move(parameter)});
}

AudioMixer::AudioMixer(int sampleRate, int channels)
    : sampleRate_(std::max(sampleRate, 8000)), channels_(std::clamp(channels, 1, 2)) {
    groups_.push_back(
        std::unique_ptr<AudioMixerGroup>(new AudioMixerGroup(*this, "Master", channels_)));
    master_ = groups_.front().get();
    mixing_.push_back(master_);  // no thread runs yet
    for (auto& finished : finished_) {
        finished.store(0);
    }
    for (auto& played : played_) {
        played.store(0);
    }
    applying_.reserve(64);
}

AudioMixer::~AudioMixer() = default;

AudioMixerGroup& AudioMixer::CreateGroup(std::string name, int channels) {
    groups_.push_back(std::unique_ptr<AudioMixerGroup>(new AudioMixerGroup(
        *this, std::move(name), channels > 0 ? std::clamp(channels, 1, 2) : channels_)));
    Command command;
    command.kind = Command::Kind::AddGroup;
    command.group = groups_.back().get();
    // Queued before the caller gets the reference, so the group's effects and plays come later in
    // the queue than the group itself.
    Post(std::move(command));
    return *groups_.back();
}

AudioMixerGroup* AudioMixer::FindGroup(std::string_view name) {
    for (auto& group : groups_) {
        if (group->name() == name) {
            return group.get();
        }
    }
    return nullptr;
}

// Takes the lowest free slot. The -1 given when none is left can be passed to the other voice
// calls, which ignore it or return false or 0.
VoiceId AudioMixer::CreateVoice() {
    for (VoiceId id = 0; id < kMaxVoices; ++id) {
        if (!requests_[static_cast<std::size_t>(id)].used) {
            // The generation outlives the slot's owner. If finished_ held 5 and counting restarted
            // at 0, the new owner's first play would be 1 and, as 5 < 1 is false, would look
            // finished at once.
            requests_[static_cast<std::size_t>(id)] = {
                true, false, requests_[static_cast<std::size_t>(id)].generation};
            return id;
        }
    }
    log::Error("All " + std::to_string(kMaxVoices) +
               " audio voices are in use; a source stays silent");
    return -1;
}

void AudioMixer::DestroyVoice(VoiceId voice) {
    if (voice < 0 || voice >= kMaxVoices) {
        return;
    }
    // The slot is free for CreateVoice at once, though the audio thread may still be playing it: a
    // new owner's Play is queued behind this Destroy.
    requests_[static_cast<std::size_t>(voice)].used = false;
    requests_[static_cast<std::size_t>(voice)].playing = false;
    Command command;
    command.kind = Command::Kind::Destroy;
    command.voice = voice;
    Post(std::move(command));
}

void AudioMixer::Play(VoiceId voice, std::shared_ptr<AudioClip> clip, bool loop, float volume,
                      AudioMixerGroup* group) {
    if (voice < 0 || voice >= kMaxVoices || !clip) {
        return;
    }
    VoiceRequest& request = requests_[static_cast<std::size_t>(voice)];
    request.playing = true;
    ++request.generation;
    Command command;
    command.kind = Command::Kind::Play;
    command.voice = voice;
    command.clip = std::move(clip);
    command.loop = loop;
    command.volume = volume;
    command.group = group != nullptr ? group : &master();
    command.generation = request.generation;
    Post(std::move(command));
}

void AudioMixer::Stop(VoiceId voice) {
    if (voice < 0 || voice >= kMaxVoices) {
        return;
    }
    requests_[static_cast<std::size_t>(voice)].playing = false;
    Command command;
    command.kind = Command::Kind::Stop;
    command.voice = voice;
    Post(std::move(command));
}

void AudioMixer::SetVolume(VoiceId voice, float volume) {
    if (voice < 0 || voice >= kMaxVoices) {
        return;
    }
    Command command;
    command.kind = Command::Kind::Volume;
    command.voice = voice;
    command.volume = volume;
    Post(std::move(command));
}

bool AudioMixer::IsPlaying(VoiceId voice) const {
    if (voice < 0 || voice >= kMaxVoices) {
        return false;
    }
    const VoiceRequest& request = requests_[static_cast<std::size_t>(voice)];
    // With generation 3 posted and 2 finished, 2 < 3 reads as playing, even before the audio
    // thread has seen the command. A late end of play 2 changes nothing; only storing 3 ends it.
    return request.playing && finished_[static_cast<std::size_t>(voice)].load(
                                  std::memory_order_acquire) < request.generation;
}

// Counts frames of the clip, not of the output: for a clip at half the mixer's rate, a 512-frame
// block adds 256. The count wraps when a clip loops.
long AudioMixer::PlayedFrames(VoiceId voice) const {
    if (voice < 0 || voice >= kMaxVoices) {
        return 0;
    }
    return played_[static_cast<std::size_t>(voice)].load(std::memory_order_acquire);
}

// Groups are searched in creation order and the first match wins. True means the change was
// queued, not that the effect accepted it.
bool AudioMixer::SetFloat(std::string_view exposedName, float value) {
    for (auto& group : groups_) {
        for (const auto& exposed : group->exposed_) {
            if (exposed.name == exposedName) {
                Command command;
                command.kind = Command::Kind::Parameter;
                command.group = group.get();
                command.effect = exposed.effect;
                command.parameter = exposed.parameter;
                command.volume = value;
                Post(std::move(command));
                return true;
            }
        }
    }
    log::Warning("No mixer group exposes \"" + std::string(exposedName) + "\"");
    return false;
}

void AudioMixer::Post(Command command) {
    std::lock_guard lock(commandsMutex_);
    commands_.push_back(std::move(command));
}

void AudioMixer::Apply(Command& command) {
    if (command.kind == Command::Kind::AddGroup) {
        mixing_.push_back(command.group);
        return;
    }
    if (command.kind == Command::Kind::AddEffect) {
        AudioMixerGroup& group = *command.group;
        // Effects added before the group's first block wait for Mix to prepare them; either way
        // Prepare comes once, before the first Process.
        if (group.prepared_) {
            command.newEffect->Prepare(sampleRate_, group.channels_);  // joins a running chain
        }
        group.effects_.push_back(std::move(command.newEffect));
        return;
    }
    if (command.kind == Command::Kind::Parameter) {
        if (command.effect < command.group->effects_.size()) {
            command.group->effects_[command.effect]->SetParameter(command.parameter,
                                                                  command.volume);
        }
        return;
    }
    // Looked up only now: the group commands above carry voice -1, which would index outside the
    // array.
    Voice& voice = voices_[static_cast<std::size_t>(command.voice)];
    switch (command.kind) {
        case Command::Kind::Play:
            voice.clip = std::move(command.clip);
            voice.group = command.group;
            voice.loop = command.loop;
            voice.volume = command.volume;
            voice.position = 0.0;
            voice.playing = true;
            played_[static_cast<std::size_t>(command.voice)].store(0, std::memory_order_release);
            voice.generation = command.generation;
            // While the tail still runs the effects keep their state, so a new sound does not cut
            // off the end of the previous one.
            if (voice.group->tailFramesLeft_ == 0) {
                for (auto& effect : voice.group->effects_) {
                    effect->Reset();  // a quiet group starts its next sound clean
                }
            }
            break;
        case Command::Kind::Stop:
        case Command::Kind::Destroy:
            if (voice.playing) {
                finished_[static_cast<std::size_t>(command.voice)].store(voice.generation,
                                                                         std::memory_order_release);
            }
            voice.playing = false;
            voice.clip.reset();
            break;
        case Command::Kind::Volume:
            voice.volume = command.volume;
            break;
        case Command::Kind::Parameter:
        case Command::Kind::AddGroup:
        case Command::Kind::AddEffect:
            break;
    }
}

void AudioMixer::MixVoice(Voice& voice, std::span<float> groupBuffer, int groupChannels) {
    const AudioClip& clip = *voice.clip;
    const auto outChannels = static_cast<std::size_t>(groupChannels);
    const std::size_t frames = groupBuffer.size() / outChannels;
    const auto clipChannels = static_cast<std::size_t>(clip.channels());
    // Clip frames per output frame: a 22050 Hz clip in a 44100 Hz mixer gives 0.5.
    const double step = static_cast<double>(clip.frequency()) / sampleRate_;
    const auto clipFrames = static_cast<double>(clip.samples());

    // Read the clip frames this block needs (one more for interpolation) into scratch.
    const auto first = static_cast<long>(std::floor(voice.position));
    // The two extra frames cover a fractional start and the right-hand neighbour. For 512 frames
    // at step 0.5 this is 256 + 2 = 258: starting at a fraction of 0.9, the last index is 256 (0.9
    // + 255.5) and its neighbour is 257.
    const auto needed = static_cast<std::size_t>(std::ceil(static_cast<double>(frames) * step)) + 2;
    voice.scratch.resize(needed * clipChannels);
    if (voice.loop && clip.samples() > 0) {
        const auto length = static_cast<std::size_t>(clip.samples());
        // Reads in runs that stop at the clip's end. With 100 frames in the clip, first at 90 and
        // 25 needed, it takes 10 from frame 90, then 15 from frame 0.
        for (std::size_t f = 0; f < needed;) {
            const std::size_t frame = (static_cast<std::size_t>(first) + f) % length;
            const std::size_t count = std::min(needed - f, length - frame);
            clip.GetData(
                std::span<float>(voice.scratch).subspan(f * clipChannels, count * clipChannels),
                static_cast<int>(frame));
            f += count;
        }
    } else {
        clip.GetData(voice.scratch, static_cast<int>(first));
    }

    for (std::size_t i = 0; i < frames; ++i) {
        const double at = voice.position + static_cast<double>(i) * step;
        if (!voice.loop && at >= clipFrames) {
            voice.playing = false;
            break;
        }
        // Positions are made relative to the first frame read. From position 10.5 at step 0.5, i =
        // 2 gives 11.5, so index 1 and fraction 0.5: halfway between clip frames 11 and 12.
        const double local = at - static_cast<double>(first);
        const auto index = static_cast<std::size_t>(local);
        const auto fraction = static_cast<float>(local - static_cast<double>(index));
        for (std::size_t c = 0; c < outChannels; ++c) {
            float sample = 0.0f;
            if (clipChannels == outChannels) {
                const float a = voice.scratch[index * clipChannels + c];
                const float b = voice.scratch[(index + 1) * clipChannels + c];
                sample = a + (b - a) * fraction;
            } else {
                // Mono to stereo copies; stereo to mono averages.
                for (std::size_t k = 0; k < clipChannels; ++k) {
                    const float a = voice.scratch[index * clipChannels + k];
                    const float b = voice.scratch[(index + 1) * clipChannels + k];
                    sample += a + (b - a) * fraction;
                }
                sample /= static_cast<float>(outChannels < clipChannels ? clipChannels : 1);
            }
            groupBuffer[i * outChannels + c] += sample * voice.volume;
        }
    }
    voice.position += static_cast<double>(frames) * step;
    // Wrapping keeps the position inside the clip. An empty looping clip takes the other branch
    // and ends after one block, as fmod by zero would give NaN.
    if (voice.loop && clipFrames > 0.0) {
        voice.position = std::fmod(voice.position, clipFrames);
    } else if (voice.position >= clipFrames) {
        voice.playing = false;  // the last frame has been mixed
    }
}

void AudioMixer::Mix(std::span<float> out) {
    {
        // The lock covers only the swap, so posting is not held up by applying or mixing.
        // applying_ is empty here, which leaves the queue empty too.
        std::lock_guard lock(commandsMutex_);
        applying_.swap(commands_);
    }
    for (Command& command : applying_) {
        Apply(command);
    }
    applying_.clear();

    std::fill(out.begin(), out.end(), 0.0f);
    const std::size_t frames = out.size() / static_cast<std::size_t>(channels_);
    for (AudioMixerGroup* mixed : mixing_) {
        AudioMixerGroup& group = *mixed;
        if (!group.prepared_) {
            for (auto& effect : group.effects_) {
                effect->Prepare(sampleRate_, group.channels_);
            }
            group.prepared_ = true;
        }
        const auto groupChannels = static_cast<std::size_t>(group.channels_);
        group.buffer_.assign(frames * groupChannels, 0.0f);
        bool active = false;
        for (std::size_t v = 0; v < voices_.size(); ++v) {
            Voice& voice = voices_[v];
            if (!voice.playing || voice.group != &group) {
                continue;
            }
            active = true;
            MixVoice(voice, group.buffer_, group.channels_);
            // Stored before finished_, so a main thread that sees the play ended also sees its
            // final position.
            played_[v].store(static_cast<long>(voice.position), std::memory_order_release);
            if (!voice.playing) {
                finished_[v].store(voice.generation, std::memory_order_release);
                voice.clip.reset();
            }
        }
        if (active) {
            // Each block with a voice sets the tail afresh. At 0.3 s and 44100 Hz that is 13230
            // frames, which take 26 quiet blocks of 512 to count down to 0; meanwhile the effects
            // run on silence.
            group.tailFramesLeft_ =
                static_cast<long>(group.tailSeconds.load(std::memory_order_relaxed) *
                                  static_cast<float>(sampleRate_));
        } else if (group.tailFramesLeft_ > 0) {
            group.tailFramesLeft_ = std::max(0L, group.tailFramesLeft_ - static_cast<long>(frames));
        } else if (&group != master_) {
            continue;  // quiet: nothing to process
        }
        // Effects run in the order added, on this group's buffer alone. That holds for Master as
        // well: its chain hears only the voices played into it, not the sum of the groups.
        for (auto& effect : group.effects_) {
            effect->Process(group.buffer_);
        }
        for (std::size_t i = 0; i < frames; ++i) {
            for (std::size_t c = 0; c < static_cast<std::size_t>(channels_); ++c) {
                out[i * static_cast<std::size_t>(channels_) + c] +=
                    group.buffer_[i * groupChannels + (groupChannels == 1 ? 0 : c)];
            }
        }
    }
    // Groups are summed without scaling: two at 0.7 give 1.4, cut to 1.0.
    for (float& sample : out) {
        sample = std::clamp(sample, -1.0f, 1.0f);
    }
}

}  // namespace engine
