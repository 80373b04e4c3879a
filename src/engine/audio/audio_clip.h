// Audio samples with their rate and channel count: made at run time, loaded from a WAV or OGG
// file, or filled in real time by a capture. Samples are interleaved floats in -1..1; the
// clip's length is counted in frames (one sample per channel).
//
// A streaming clip is written by one capture thread while the main loop reads it: its memory
// grows in chunks as frames arrive, so a long capacity costs memory only for what was
// written, and the write position is published only after the samples are in place.
#pragma once

#include <atomic>
#include <cstddef>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace engine {

class AudioClip {
  public:
    // `frames` frames of silence.
    [[nodiscard]] static std::shared_ptr<AudioClip> Create(std::string name, int frames,
                                                           int channels, int rate);
    // A clip of `capacityFrames` frames that a capture fills from frame 0.
    [[nodiscard]] static std::shared_ptr<AudioClip> CreateStreaming(std::string name,
                                                                    int capacityFrames,
                                                                    int channels, int rate);
    // WAV, OGG Vorbis or FLAC; nullptr, with a log line, when the file cannot be decoded.
    [[nodiscard]] static std::shared_ptr<AudioClip> Load(const std::filesystem::path& file);

    ~AudioClip();
    AudioClip(const AudioClip&) = delete;
    AudioClip& operator=(const AudioClip&) = delete;

    [[nodiscard]] const std::string& name() const { return name_; }
    [[nodiscard]] int channels() const { return channels_; }
    [[nodiscard]] int frequency() const { return rate_; }
    // Length in frames.
    [[nodiscard]] int samples() const { return frames_; }
    // Length in seconds.
    [[nodiscard]] float length() const {
        return static_cast<float>(frames_) / static_cast<float>(rate_);
    }
    [[nodiscard]] bool streaming() const { return streaming_; }

    // Copies out.size() interleaved samples from frame `offsetFrames` on; what lies past the
    // end (or, while streaming, past what has been written) reads as silence. False for a
    // negative offset.
    bool GetData(std::span<float> out, int offsetFrames) const;
    // Writes interleaved samples from frame `offsetFrames` on, as far as the clip reaches.
    bool SetData(std::span<const float> data, int offsetFrames);

    // Capture side of a streaming clip (one writer thread).
    void Append(std::span<const float> interleaved);
    // The next capture writes from frame 0 again.
    void RestartStream();
    // Frames written so far by the capture; the clip's full length for other clips.
    [[nodiscard]] int writtenFrames() const;

    // Bytes of sample memory held, for memory accounting.
    [[nodiscard]] std::size_t memoryBytes() const;

    // Writes the clip to a 32-bit float WAV file; false, with a log line, on failure.
    bool SaveWav(const std::filesystem::path& file) const;

  private:
    AudioClip(std::string name, int frames, int channels, int rate, bool streaming);

    [[nodiscard]] float* ChunkFor(std::size_t chunk, bool allocate);

    std::string name_;
    int frames_;
    int channels_;
    int rate_;
    bool streaming_;
    std::vector<float> samples_;               // fixed clips
    std::vector<std::atomic<float*>> chunks_;  // streaming clips
    std::atomic<int> written_{0};
    std::atomic<std::size_t> chunkCount_{0};
};

// Frames per chunk of a streaming clip.
inline constexpr int kAudioChunkFrames = 4096;

}  // namespace engine
