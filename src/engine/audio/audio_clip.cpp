/*
 * Holds interleaved float samples in one vector sized up front or, for a streaming clip, in a
 * table of chunk pointers filled on demand. Append copies through SetData and ChunkFor, then moves
 * `written_`; GetData reads no further than that count and fills the rest with silence. The
 * release store in Append pairs with the acquire load in writtenFrames, so a reader that sees the
 * new count also sees the samples behind it.
 */
#include "engine/audio/audio_clip.h"

#include <sndfile.h>

#include <algorithm>
#include <cstring>

#include "engine/log.h"

namespace engine {

// The clamps keep channels and rate at 1 or more, since other methods divide by them.
AudioClip::AudioClip(std::string name, int frames, int channels, int rate, bool streaming)
    : name_(std::move(name)),
      frames_(std::max(frames, 0)),
      channels_(std::clamp(channels, 1, 8)),
      rate_(std::max(rate, 1)),
      streaming_(streaming) {
    if (streaming_) {
        // Rounded up, so a partly used last chunk has a slot: 10000 frames need 3 chunks of 4096.
        // The table has its full size from the start and does not move while a reader uses it.
        const std::size_t chunks =
            (static_cast<std::size_t>(frames_) + kAudioChunkFrames - 1) / kAudioChunkFrames;
        chunks_ = std::vector<std::atomic<float*>>(chunks);
        for (auto& chunk : chunks_) {
            chunk.store(nullptr, std::memory_order_relaxed);
        }
    } else {
        samples_.assign(static_cast<std::size_t>(frames_) * static_cast<std::size_t>(channels_),
                        0.0f);
        // A fixed clip counts as fully written, which lets GetData use one limit for both kinds.
        written_.store(frames_);
    }
}

AudioClip::~AudioClip() {
    for (auto& chunk : chunks_) {
        delete[] chunk.load();
    }
}

std::shared_ptr<AudioClip> AudioClip::Create(std::string name, int frames, int channels, int rate) {
    return std::shared_ptr<AudioClip>(
        new AudioClip(std::move(name), frames, channels, rate, false));
}

std::shared_ptr<AudioClip> AudioClip::CreateStreaming(std::string name, int capacityFrames,
                                                      int channels, int rate) {
    return std::shared_ptr<AudioClip>(
        new AudioClip(std::move(name), capacityFrames, channels, rate, true));
}

std::shared_ptr<AudioClip> AudioClip::Load(const std::filesystem::path& file) {
    SF_INFO info{};
    SNDFILE* sound = sf_open(file.c_str(), SFM_READ, &info);
    if (sound == nullptr) {
        log::Error("Audio file " + file.string() + " cannot be read: " + sf_strerror(nullptr));
        return nullptr;
    }
    // The upper bound of 2^28 frames keeps the count within int for the cast below.
    if (info.frames <= 0 || info.frames > (1LL << 28) || info.channels < 1 || info.channels > 8) {
        sf_close(sound);
        log::Error("Audio file " + file.string() + " has no usable audio");
        return nullptr;
    }
    auto clip =
        Create(file.stem().string(), static_cast<int>(info.frames), info.channels, info.samplerate);
    // The count is in frames, not single samples. The clip starts zeroed, so a short read leaves
    // silence behind it.
    const sf_count_t read = sf_readf_float(sound, clip->samples_.data(), info.frames);
    sf_close(sound);
    if (read < info.frames) {
        log::Warning("Audio file " + file.string() + " ended early; the rest is silence");
    }
    return clip;
}

// Load and store are separate steps, so allocation relies on the single writer: two threads could
// both find the slot empty.
float* AudioClip::ChunkFor(std::size_t chunk, bool allocate) {
    if (chunk >= chunks_.size()) {
        return nullptr;
    }
    float* memory = chunks_[chunk].load(std::memory_order_acquire);
    if (memory == nullptr && allocate) {
        // The trailing parentheses zero the chunk, so frames not yet written in it hold silence
        // when it is published.
        memory = new float[static_cast<std::size_t>(kAudioChunkFrames) *
                           static_cast<std::size_t>(channels_)]();
        chunks_[chunk].store(memory, std::memory_order_release);
        chunkCount_.fetch_add(1, std::memory_order_relaxed);
    }
    return memory;
}

bool AudioClip::GetData(std::span<float> out, int offsetFrames) const {
    if (offsetFrames < 0) {
        return false;
    }
    const auto channels = static_cast<std::size_t>(channels_);
    const std::size_t wantedFrames = out.size() / channels;
    const auto available = static_cast<std::size_t>(writtenFrames());
    const auto offset = static_cast<std::size_t>(offsetFrames);
    // The comparison comes first because the subtraction is unsigned and would wrap for an offset
    // past the end.
    const std::size_t readable =
        offset < available ? std::min(wantedFrames, available - offset) : 0;
    if (!streaming_) {
        std::copy_n(samples_.begin() + static_cast<std::ptrdiff_t>(offset * channels),
                    readable * channels, out.begin());
    } else {
        std::size_t done = 0;
        // Each round stops at a chunk border: 200 frames from frame 4000 are 96 from chunk 0, then
        // 104 from chunk 1.
        while (done < readable) {
            const std::size_t frame = offset + done;
            const std::size_t chunk = frame / kAudioChunkFrames;
            const std::size_t within = frame % kAudioChunkFrames;
            const std::size_t count = std::min(readable - done, kAudioChunkFrames - within);
            const float* memory = chunks_[chunk].load(std::memory_order_acquire);
            float* target = out.data() + done * channels;
            if (memory != nullptr) {
                std::memcpy(target, memory + within * channels, count * channels * sizeof(float));
            } else {
                std::fill_n(target, count * channels, 0.0f);
            }
            done += count;
        }
    }
    // Also covers a last incomplete frame: 5 floats of a stereo clip hold 2 frames, and the fifth
    // float becomes 0.
    std::fill(out.begin() + static_cast<std::ptrdiff_t>(readable * channels), out.end(), 0.0f);
    return true;
}

// Data past the end is cut off and the result is still true; an offset equal to the length writes
// nothing. In a streaming clip `written_` does not move, so samples placed beyond it stay
// unreadable until Append reaches them.
bool AudioClip::SetData(std::span<const float> data, int offsetFrames) {
    if (offsetFrames < 0 || offsetFrames > frames_) {
        return false;
    }
    const auto channels = static_cast<std::size_t>(channels_);
    const std::size_t frames =
        std::min(data.size() / channels, static_cast<std::size_t>(frames_ - offsetFrames));
    if (!streaming_) {
        std::copy_n(data.begin(), frames * channels,
                    samples_.begin() + static_cast<std::ptrdiff_t>(
                                           static_cast<std::size_t>(offsetFrames) * channels));
        return true;
    }
    for (std::size_t done = 0; done < frames;) {
        const std::size_t frame = static_cast<std::size_t>(offsetFrames) + done;
        const std::size_t within = frame % kAudioChunkFrames;
        const std::size_t count = std::min(frames - done, kAudioChunkFrames - within);
        float* memory = ChunkFor(frame / kAudioChunkFrames, true);
        std::memcpy(memory + within * channels, data.data() + done * channels,
                    count * channels * sizeof(float));
        done += count;
    }
    return true;
}

// A full clip drops what arrives: with capacity 48000 and 47900 written, a block of 480 frames
// keeps its first 100. Fixed clips ignore the call.
void AudioClip::Append(std::span<const float> interleaved) {
    const int start = written_.load(std::memory_order_relaxed);
    if (!streaming_ || start >= frames_) {
        return;
    }
    const auto frames = static_cast<int>(
        std::min<std::size_t>(interleaved.size() / static_cast<std::size_t>(channels_),
                              static_cast<std::size_t>(frames_ - start)));
    SetData(
        interleaved.first(static_cast<std::size_t>(frames) * static_cast<std::size_t>(channels_)),
        start);
    // Stored after the copy; the other way round, a reader could count frames whose samples are
    // not there yet.
    written_.store(start + frames, std::memory_order_release);
}

// Chunks stay allocated for the next capture to overwrite. Old samples are out of GetData's reach
// because the count is zero.
void AudioClip::RestartStream() {
    written_.store(0, std::memory_order_release);
}

int AudioClip::writtenFrames() const {
    return written_.load(std::memory_order_acquire);
}

// Allocated chunks count in full, however little of them is used, plus the pointer table. Three
// stereo chunks are 3 * 4096 * 2 * 4 = 98304 bytes of samples.
std::size_t AudioClip::memoryBytes() const {
    if (!streaming_) {
        return samples_.size() * sizeof(float);
    }
    return chunkCount_.load() * static_cast<std::size_t>(kAudioChunkFrames) *
               static_cast<std::size_t>(channels_) * sizeof(float) +
           chunks_.size() * sizeof(std::atomic<float*>);
}

bool AudioClip::SaveWav(const std::filesystem::path& file) const {
    SF_INFO info{};
    info.samplerate = rate_;
    info.channels = channels_;
    info.format = SF_FORMAT_WAV | SF_FORMAT_FLOAT;
    SNDFILE* sound = sf_open(file.c_str(), SFM_WRITE, &info);
    if (sound == nullptr) {
        log::Error("Audio file " + file.string() + " cannot be written: " + sf_strerror(nullptr));
        return false;
    }
    // Gathered in one block because a streaming clip's chunks are not contiguous. The file covers
    // the full capacity, with silence after the last written frame.
    std::vector<float> all(static_cast<std::size_t>(frames_) * static_cast<std::size_t>(channels_));
    GetData(all, 0);
    sf_writef_float(sound, all.data(), frames_);
    sf_close(sound);
    return true;
}

}  // namespace engine
