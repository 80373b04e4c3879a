/*
 * Plays a fed mono signal into a capture clip as the virtual clock advances. Feed or FeedFile sets
 * the source, Start opens the capture, Advance writes into it and GetPosition tells how far it is
 * filled. The position in the source is independent of the capture: it moves on while nothing
 * records, and Start does not rewind it. Only Start checks the device name; the other calls act on
 * the single current capture.
 */
#include "backends/headless/headless_microphone.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/audio_clip.h"
#include "engine/log.h"

namespace headless {

void HeadlessMicrophone::Feed(std::vector<float> samples, int rate, bool repeat) {
    source_ = std::move(samples);
    sourceRate_ = rate;
    repeat_ = repeat;
    sourcePosition_ = 0.0;
}

bool HeadlessMicrophone::FeedFile(const std::filesystem::path& file, bool repeat) {
    const auto clip = engine::AudioClip::Load(file);
    if (!clip) {
        return false;
    }
    std::vector<float> all(static_cast<std::size_t>(clip->samples() * clip->channels()));
    clip->GetData(all, 0);
    std::vector<float> mono(static_cast<std::size_t>(clip->samples()));
    for (std::size_t i = 0; i < mono.size(); ++i) {
        float sum = 0.0f;
        for (int c = 0; c < clip->channels(); ++c) {
            sum +=
                all[i * static_cast<std::size_t>(clip->channels()) + static_cast<std::size_t>(c)];
        }
        // Averages the interleaved channels, so a stereo pair of 0.5 and 0.1 becomes 0.3.
        mono[i] = sum / static_cast<float>(clip->channels());
    }
    Feed(std::move(mono), clip->frequency(), repeat);
    return true;
}

void HeadlessMicrophone::Advance(float seconds) {
    if (!capture_) {
        // The room goes on sounding while nothing records it.
        sourcePosition_ += static_cast<double>(seconds) * sourceRate_;
        return;
    }
    const int rate = capture_->frequency();
    const double exact = static_cast<double>(seconds) * rate + carry_;
    // The small bias absorbs float rounding: 0.01f s at 44.1 kHz is 441 samples, not 440.
    const auto count = static_cast<std::size_t>(std::floor(exact + 1e-3));
    carry_ = exact - static_cast<double>(count);
    std::vector<float> block(count, 0.0f);
    // Source samples per captured sample: a 22050 Hz source captured at 44100 Hz gives 0.5, so
    // each source sample is used twice, without interpolation.
    const double step = static_cast<double>(sourceRate_) / rate;
    for (float& sample : block) {
        auto index = static_cast<std::size_t>(sourcePosition_);
        // Only the index wraps, while the position keeps growing. Without repeat, or with nothing
        // fed, the capture receives silence.
        if (repeat_ && !source_.empty()) {
            index %= source_.size();
        }
        sample = index < source_.size() ? source_[index] : 0.0f;
        sourcePosition_ += step;
    }
    // The samples before the device's first delivery go by unheard.
    const std::size_t unheard = std::min(latencyLeft_, block.size());
    // Counted in captured samples: with 100 left and a block of 735, the last 635 are kept.
    latencyLeft_ -= unheard;
    std::span<const float> pending = std::span<const float>(block).subspan(unheard);
    // A block may straddle the clip's end: with room for 200 of 735 samples, 200 are written, then
    // a looping capture restarts and takes the rest.
    while (!pending.empty()) {
        const auto room = static_cast<std::size_t>(capture_->samples() - capture_->writtenFrames());
        if (room == 0) {
            if (!loop_) {
                return;  // a full capture that does not loop stops filling
            }
            capture_->RestartStream();
            continue;
        }
        const std::size_t now = std::min(room, pending.size());
        capture_->Append(pending.first(now));
        pending = pending.subspan(now);
    }
}

std::vector<std::string> HeadlessMicrophone::devices() const {
    return present ? std::vector<std::string>{kDeviceName} : std::vector<std::string>{};
}

platform::MicrophoneCaps HeadlessMicrophone::GetDeviceCaps(const std::string&) const {
    return caps;
}

std::shared_ptr<engine::AudioClip> HeadlessMicrophone::Start(const std::string& device, bool loop,
                                                             int lengthSeconds, int frequency) {
    // An empty name means the default device. A refused start leaves a running capture as it was.
    if (!present || (device != kDeviceName && !device.empty())) {
        engine::log::Error("Microphone \"" + device + "\" is not there; no capture started");
        return nullptr;
    }
    ++starts;
    loop_ = loop;
    carry_ = 0.0;
    latencyLeft_ =
        static_cast<std::size_t>(std::lround(static_cast<double>(startLatencySeconds) * frequency));
    capture_ =
        engine::AudioClip::CreateStreaming("Microphone", lengthSeconds * frequency, 1, frequency);
    return capture_;
}

int HeadlessMicrophone::GetPosition(const std::string&) {
    return capture_ ? capture_->writtenFrames() : 0;
}

bool HeadlessMicrophone::IsRecording(const std::string&) {
    // Stays true for a full capture that does not loop, until End.
    return capture_ != nullptr;
}

void HeadlessMicrophone::End(const std::string&) {
    // Drops only this object's share, so the clip Start returned lives on with its holder.
    // GetPosition gives 0 from here on, so read it first.
    capture_.reset();
}

}  // namespace headless
