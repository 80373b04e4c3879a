/*
 * These tests drive audio capture without a device and check what the clips hold afterwards. In
 * the fixture, frame steps advance a headless microphone, which delivers fed samples into the clip
 * that recording started, so elapsed time can be compared with an exact sample position. The
 * remaining tests work on clips directly: streaming clips filled by appending, fixed clips filled
 * in one go, and clips read from WAV and OGG files written into a temporary folder.
 */
#include <gmock/gmock.h>
#include <sndfile.h>

#include <cmath>
#include <fstream>

#include "backends/headless/headless_microphone.h"
#include "engine/audio/audio_clip.h"
#include "platform/services.h"
#include "support/headless_test.h"
#include "support/signals.h"
#include "support/temp_folder.h"

namespace {

using engine::AudioClip;
using engine::kAudioChunkFrames;

// The value encodes the index, so a read shifted by a few samples shows up as a wrong number. It
// wraps each 10000 samples: index 44095 gives 4095 / 10000 = 0.4095.
std::vector<float> Ramp(std::size_t count) {
    std::vector<float> samples(count);
    for (std::size_t i = 0; i < count; ++i) {
        samples[i] = static_cast<float>(i % 10000) / 10000.0f;
    }
    return samples;
}

class CaptureTest : public testing_support::HeadlessTest {
  protected:
    CaptureTest() {
        // Ties the microphone to frame time: without this hook, stepping the driver would deliver
        // no samples and the position would stay at 0.
        driver.OnStep([this](float dt) { services.microphone.Advance(dt); });
    }
    headless::HeadlessMicrophone& mic = services.microphone;
};

TEST_F(CaptureTest, ThePositionFollowsTheDeliveredSamplesAndRestartsAtZero) {
    mic.Feed(Ramp(44100 * 3), 44100);
    const auto devices = platform::Mic().devices();
    ASSERT_EQ(devices.size(), 1u);
    auto clip = platform::Mic().Start(devices[0], false, 999, 44100);
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->samples(), 999 * 44100);
    EXPECT_EQ(platform::Mic().GetPosition(""), 0);
    driver.Step(60, 1.0f / 60.0f);
    EXPECT_EQ(platform::Mic().GetPosition(""), 44100)
        << "one second of frames, one second of samples";
    // A longer frame delivers proportionally more: 44100 / 30 = 1470 samples.
    driver.Step(1, 1.0f / 30.0f);
    EXPECT_EQ(platform::Mic().GetPosition(""), 44100 + 1470);

    std::vector<float> heard(10);
    // The ten samples from 44095 to 44104 straddle the end of the first second, so they come from
    // two separate deliveries.
    clip->GetData(heard, 44095);
    EXPECT_FLOAT_EQ(heard[0], Ramp(44100 * 3)[44095]);

    // Starts again without ending the first recording; the position must drop to 0 at once, then
    // count only new samples, 0.01 s being 441.
    auto restarted = platform::Mic().Start(devices[0], false, 999, 44100);
    EXPECT_EQ(platform::Mic().GetPosition(""), 0);
    driver.Step(1, 0.01f);
    EXPECT_EQ(platform::Mic().GetPosition(""), 441);
    EXPECT_EQ(mic.starts, 2);
    platform::Mic().End(devices[0]);
    EXPECT_FALSE(platform::Mic().IsRecording(devices[0]));
}

TEST(StreamingClipTest, ReadsAcrossChunkBoundariesAndBeyondWhatWasWritten) {
    auto clip = AudioClip::CreateStreaming("capture", 10 * kAudioChunkFrames, 1, 44100);
    const auto samples = Ramp(static_cast<std::size_t>(2 * kAudioChunkFrames + 100));
    // Written in uneven pieces, as a capture callback delivers them.
    std::size_t at = 0;
    // The pieces total 8500 samples and line up with no round chunk size; the min keeps a piece
    // within the samples left, and the remainder is appended after the loop.
    for (std::size_t piece : {std::size_t{1000}, std::size_t{5000}, std::size_t{2500}}) {
        const std::size_t count = std::min(piece, samples.size() - at);
        clip->Append(std::span(samples).subspan(at, count));
        at += count;
    }
    clip->Append(std::span(samples).subspan(at));
    EXPECT_EQ(clip->writtenFrames(), static_cast<int>(samples.size()));

    std::vector<float> across(300);
    // Takes 150 samples from each side of the first chunk boundary.
    clip->GetData(across, kAudioChunkFrames - 150);
    for (std::size_t i = 0; i < across.size(); ++i) {
        ASSERT_FLOAT_EQ(across[i], samples[static_cast<std::size_t>(kAudioChunkFrames) - 150 + i])
            << i;
    }
    // Prefilled with 1 so that a zero at index 100 proves the read wrote silence there, not that
    // the buffer was left untouched.
    std::vector<float> pastTheEnd(200, 1.0f);
    clip->GetData(pastTheEnd, static_cast<int>(samples.size()) - 100);
    EXPECT_FLOAT_EQ(pastTheEnd[99], samples.back());
    EXPECT_EQ(pastTheEnd[100], 0.0f) << "not yet recorded reads as silence";
    EXPECT_FALSE(clip->GetData(pastTheEnd, -1));
    // Two chunks and 100 frames occupy three chunks of the ten the clip could hold; the extra term
    // leaves room for ten chunk pointers.
    EXPECT_LE(clip->memoryBytes(), 3u * kAudioChunkFrames * sizeof(float) + 10 * sizeof(void*))
        << "memory only for what was written";
}

TEST(StreamingClipTest, AFullCaptureStopsFillingAndFixedClipsKeepTheirData) {
    auto clip = AudioClip::CreateStreaming("short", 100, 1, 44100);
    clip->Append(Ramp(150));
    EXPECT_EQ(clip->writtenFrames(), 100);
    auto fixed = AudioClip::Create("pelkovoice", 50, 1, 44100);
    std::vector<float> part(50);
    clip->GetData(part, 25);
    fixed->SetData(part, 0);
    std::vector<float> back(50);
    fixed->GetData(back, 0);
    EXPECT_EQ(back, part);
    EXPECT_FLOAT_EQ(fixed->length(), 50.0f / 44100.0f);
}

}  // namespace

namespace {

TEST(AudioFileTest, WavAndOggFilesLoadWithTheirFormat) {
    engine::log::SetConsoleEnabled(false);
    testing_support::TempFolder folder;
    std::vector<float> tone(22050);
    for (std::size_t i = 0; i < tone.size(); ++i) {
        tone[i] = 0.5f * std::sin(static_cast<float>(i) * 0.1f);
    }
    auto clip = AudioClip::Create("tone", static_cast<int>(tone.size()), 1, 22050);
    clip->SetData(tone, 0);
    ASSERT_TRUE(clip->SaveWav(folder / "tone.wav"));

    // An OGG Vorbis file, written by the same library that reads it.
    SF_INFO info{};
    info.samplerate = 22050;
    info.channels = 1;
    info.format = SF_FORMAT_OGG | SF_FORMAT_VORBIS;
    SNDFILE* ogg = sf_open((folder / "tone.ogg").c_str(), SFM_WRITE, &info);
    ASSERT_NE(ogg, nullptr) << sf_strerror(nullptr);
    sf_writef_float(ogg, tone.data(), static_cast<sf_count_t>(tone.size()));
    sf_close(ogg);

    for (const char* name : {"tone.wav", "tone.ogg"}) {
        const auto loaded = AudioClip::Load(folder / name);
        ASSERT_TRUE(loaded) << name;
        EXPECT_EQ(loaded->name(), "tone");
        EXPECT_EQ(loaded->frequency(), 22050) << name;
        EXPECT_EQ(loaded->channels(), 1) << name;
        // The tolerance of 1100 samples is about 50 ms, or 5% of the one-second tone.
        EXPECT_NEAR(loaded->samples(), 22050, 1100) << name;
        std::vector<float> middle(200);
        loaded->GetData(middle, 10000);
        // A sine of amplitude 0.5 has an RMS of about 0.354. The 200 samples cover roughly 3.2
        // periods, not a whole number, so the match is only approximate.
        EXPECT_NEAR(testing_support::Rms(middle), 0.5f / std::sqrt(2.0f), 0.05f) << name;
    }
    std::ofstream(folder / "broken.wav") << "RIFF but not really";
    // Capturing starts after the good loads, so the two lines counted below belong to the two
    // failed ones.
    engine::LogCapture logs;
    EXPECT_EQ(AudioClip::Load(folder / "broken.wav"), nullptr);
    EXPECT_EQ(AudioClip::Load(folder / "missing.ogg"), nullptr);
    EXPECT_EQ(logs.Lines().size(), 2u);
}

}  // namespace
