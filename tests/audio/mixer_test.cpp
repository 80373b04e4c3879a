/*
 * These tests render the mixer faster than real time and compare the recorded samples with figures
 * worked out by hand. Sources hand clips to the engine's mixer, the headless output pulls mixed
 * stereo blocks from it, and the recording grows until it is cleared. The first group covers plain
 * playback, the second routes a source through the voice changer group and measures pitch, length,
 * level and tail. The last two tests use a mixer of their own to check that effects are prepared
 * before they run, including while another thread is mixing.
 */
#include <gmock/gmock.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>

#include "backends/headless/headless_audio_output.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/voice_changer.h"
#include "engine/engine.h"
#include "support/headless_test.h"
#include "support/signals.h"

namespace {

using testing_support::EstimatePitch;
using testing_support::Peak;
using testing_support::Rms;
using testing_support::VoicedSound;

constexpr int kRate = 44100;

// The clip's rate may differ from the mixer's kRate, which is how the resampling test gets its
// input.
std::shared_ptr<engine::AudioClip> MonoClip(const std::vector<float>& samples, int rate = kRate) {
    auto clip = engine::AudioClip::Create("test", static_cast<int>(samples.size()), 1, rate);
    clip->SetData(samples, 0);
    return clip;
}

// Left channel of interleaved stereo.
std::vector<float> Left(const std::vector<float>& stereo) {
    // Frame i starts at index 2 * i, so the result is indexed in frames and can be compared with
    // clip positions directly.
    std::vector<float> left(stereo.size() / 2);
    for (std::size_t i = 0; i < left.size(); ++i) {
        left[i] = stereo[2 * i];
    }
    return left;
}

class MixerTest : public testing_support::HeadlessTest {
  protected:
    engine::AudioSource& Source(const std::string& name) {
        return Object(name).AddComponent<engine::AudioSource>();
    }
    // Bound to the engine's own mixer, so whatever sources play in a test is what a render
    // records.
    headless::HeadlessAudioOutput output{engine().audio()};
};

TEST_F(MixerTest, TwoSourcesMixAndAClipEndsOnTime) {
    auto& a = Source("a");
    auto& b = Source("b");
    a.clip = MonoClip(std::vector<float>(kRate / 10, 0.25f));  // 100 ms
    b.clip = MonoClip(std::vector<float>(kRate / 5, 0.125f));  // 200 ms
    a.Play();
    b.Play();
    EXPECT_TRUE(a.isPlaying()) << "playing from the moment Play is called";
    output.Render(0.05f);
    // 0.25 + 0.125 = 0.375. Index 100 is the left sample of frame 50 and index 101 its right one.
    EXPECT_FLOAT_EQ(output.recorded()[100], 0.375f);
    EXPECT_FLOAT_EQ(output.recorded()[101], 0.375f) << "a mono clip plays on both channels";
    output.Render(0.1f);
    EXPECT_FALSE(a.isPlaying());
    EXPECT_TRUE(b.isPlaying());
    const auto left = Left(output.recorded());
    // Source a ends at frame 4410, so frame 4420 is ten frames into the part where b plays alone.
    EXPECT_FLOAT_EQ(left[kRate / 10 + 10], 0.125f) << "only b after a's 100 ms";
    output.Render(0.1f);
    EXPECT_FALSE(b.isPlaying());
    const auto all = Left(output.recorded());
    // Source b ends at frame 8820; the check starts one frame later and runs to the end of the
    // recording.
    EXPECT_EQ(Peak(std::span(all).subspan(kRate / 5 + 1)), 0.0f);
}

TEST_F(MixerTest, ALoopingSourceLoopsUntilStopped) {
    auto& source = Source("loop");
    std::vector<float> ramp(441);
    for (std::size_t i = 0; i < ramp.size(); ++i) {
        ramp[i] = static_cast<float>(i) / 441.0f;
    }
    source.clip = MonoClip(ramp);
    source.loop = true;
    source.Play();
    output.Render(0.1f);  // ten rounds of the 10 ms clip
    EXPECT_TRUE(source.isPlaying());
    const auto left = Left(output.recorded());
    // Frame 3187 lies 100 samples into the eighth round. A gap or a repeated sample at a loop
    // point would shift the ramp and change this value.
    EXPECT_FLOAT_EQ(left[441 * 7 + 100], ramp[100]);
    source.Stop();
    EXPECT_FALSE(source.isPlaying());
    // Dropping the earlier rounds leaves only what is mixed after the stop.
    output.Clear();
    output.Render(0.02f);
    EXPECT_EQ(Peak(output.recorded()), 0.0f);
}

TEST_F(MixerTest, AClipAtAnotherRateKeepsItsDuration) {
    auto& source = Source("slow");
    source.clip = MonoClip(std::vector<float>(11025, 0.5f), 22050);  // 0.5 s at 22.05 kHz
    source.Play();
    output.Render(0.6f);
    const auto [first, last] = testing_support::SoundingSpan(Left(output.recorded()), 0.25f);
    EXPECT_EQ(first, 0u);
    // 11025 samples at half the output rate must fill 22050 output frames; played without
    // resampling they would end near frame 11025.
    EXPECT_NEAR(static_cast<double>(last), kRate / 2.0, 2.0);
}

class VoiceChangerTest : public MixerTest {
  protected:
    // The group is created before the source, following the order of the members, and the two are
    // joined in the body once both exist.
    VoiceChangerTest() : group(engine::CreateVoiceChangerGroup(engine().audio())) {
        talking.outputAudioMixerGroup = &group;
    }
    engine::AudioMixerGroup& group;
    engine::AudioSource& talking = Source("talking");
};

TEST_F(VoiceChangerTest, TheVoiceComesOutAboutSevenSemitonesHigherAndAsLong) {
    const float f0 = 160.0f;
    const auto phrase = VoicedSound(f0, 1.0f, kRate);
    talking.clip = MonoClip(phrase);
    talking.Play();
    output.Render(1.5f);
    const auto heard = Left(output.recorded());
    const auto [first, last] = testing_support::SoundingSpan(heard, 0.02f);
    ASSERT_LT(first, last);
    const double duration = static_cast<double>(last - first) / kRate;
    EXPECT_NEAR(duration, 1.0, 0.05) << "tempo unchanged";
    // Measures a quarter second starting a quarter second into the sound, away from the onset and
    // the ending, where a pitch estimate would be less steady.
    const auto middle = std::span(heard).subspan(first + kRate / 4, kRate / 4);
    const float pitch = EstimatePitch(middle, kRate, 100.0f, 500.0f);
    // Seven semitones multiply the frequency by 2^(7/12), about 1.498, so 160 Hz becomes about
    // 239.7 Hz. The 3% tolerance allows roughly 7 Hz either way.
    const float expected = f0 * std::pow(2.0f, 7.0f / 12.0f);
    EXPECT_NEAR(pitch, expected, expected * 0.03f) << "input " << f0 << " Hz";
}

TEST_F(VoiceChangerTest, TheTailPlaysOnAfterTheSourceStops) {
    const auto phrase = VoicedSound(200.0f, 0.5f, kRate, 0.5f);
    talking.clip = MonoClip(phrase);
    talking.Play();
    output.Render(0.5f);  // exactly the clip: the source has ended here
    EXPECT_FALSE(talking.isPlaying());
    output.Clear();
    output.Render(0.3f);
    const auto tail = Left(output.recorded());
    // Looks at the first 20 ms after the clip's end; the silence check below starts at 200 ms,
    // leaving the tail time to run out.
    EXPECT_GT(Peak(std::span(tail).first(kRate / 50)), 0.05f)
        << "the stretcher's last ~50 ms come out after the stop";
    EXPECT_EQ(Peak(std::span(tail).subspan(kRate / 5)), 0.0f) << "and then silence";
}

TEST_F(VoiceChangerTest, TalkVolumeRaisesTheLevelAndTheLimiterKeepsPeaksInRange) {
    const auto phrase = VoicedSound(180.0f, 0.6f, kRate, 0.5f);
    talking.clip = MonoClip(phrase);
    talking.Play();
    output.Render(1.0f);
    const float quiet = Rms(Left(output.recorded()));

    ASSERT_TRUE(engine().audio().SetFloat(engine::kTalkVolumeParameter, 10.0f));
    output.Clear();
    talking.Play();
    output.Render(1.0f);
    const auto loud = Left(output.recorded());
    // Only a factor of 2 is asked for, because the limiter holds back the peaks and so takes away
    // part of the gain.
    EXPECT_GT(Rms(loud), quiet * 2.0f) << "+10 dB is about 3.2 times the amplitude";
    EXPECT_LE(Peak(loud), 1.0f);
    EXPECT_GT(Peak(loud), 0.9f) << "loud enough to have needed the limiter";
    EXPECT_FALSE(engine().audio().SetFloat("NoSuchParameter", 1.0f));
}

TEST_F(VoiceChangerTest, ThePhraseAfterAQuietGapStartsFromACleanChain) {
    talking.clip = MonoClip(VoicedSound(200.0f, 0.3f, kRate));
    talking.Play();
    output.Render(0.1f);
    talking.Stop();       // cut off mid-phrase: the stretcher still holds some of it
    output.Render(0.5f);  // past the tail
    // The new clip is itself silent, so anything heard while it plays could only be left over from
    // the interrupted phrase.
    talking.clip = MonoClip(std::vector<float>(kRate / 10, 0.0f));
    output.Clear();
    talking.Play();
    output.Render(0.1f);
    EXPECT_EQ(Peak(output.recorded()), 0.0f) << "nothing of the old phrase comes back";
}

// Counts what the audio thread does with it; a Process before Prepare is a fault.
struct ProbeEffect : engine::AudioEffect {
    // The counter belongs to the test and is held by reference, so it must outlive the last Mix
    // that can run this effect. It is atomic because Process may run on another thread than the
    // one reading it.
    explicit ProbeEffect(std::atomic<int>& unpreparedRuns) : unprepared(unpreparedRuns) {}
    void Prepare(int, int) override { prepared = true; }
    void Process(std::span<float> samples) override {
        if (!prepared) {
            ++unprepared;
        }
        for (float& sample : samples) {
            // Halving the signal leaves a visible trace that the effect ran: 0.5 goes in, 0.25
            // comes out.
            sample *= 0.5f;
        }
    }
    std::atomic<int>& unprepared;
    bool prepared = false;
};

TEST(MixerGroups, AnEffectAddedToAGroupAlreadyMixedIsPreparedBeforeItRuns) {
    // With a single channel, block indices are frame indices.
    engine::AudioMixer mixer(kRate, 1);
    engine::AudioMixerGroup& group = mixer.CreateGroup("Late");
    std::vector<float> block(512);
    mixer.Mix(block);  // the group is prepared here, with an empty chain
    std::atomic<int> unprepared{0};
    group.AddEffect(std::make_unique<ProbeEffect>(unprepared));
    const engine::VoiceId voice = mixer.CreateVoice();
    mixer.Play(voice, MonoClip(std::vector<float>(kRate / 10, 0.5f)), false, 1.0f, &group);
    mixer.Mix(block);
    EXPECT_EQ(unprepared.load(), 0);
    EXPECT_FLOAT_EQ(block[100], 0.25f) << "the added effect runs on the group";
}

// Scenes build groups while a device thread already pulls the mixer; ThreadSanitizer checks
// that nothing is shared without the hand-over.
TEST(MixerGroups, GroupsAndEffectsBuiltWhileAnotherThreadMixes) {
    engine::AudioMixer mixer(kRate, 2);
    std::atomic<bool> stop{false};
    std::atomic<int> blocks{0};
    // Stands in for the audio device: it pulls blocks of 256 stereo frames without pause while the
    // main thread builds groups. Nothing before the join may leave the test early, since
    // destroying a thread that is still joinable terminates the process.
    std::thread device([&] {
        std::vector<float> block(2 * 256);
        while (!stop.load()) {
            mixer.Mix(block);
            ++blocks;
        }
    });
    std::atomic<int> unprepared{0};
    std::vector<engine::VoiceId> voices;
    // Alternates between voice changer groups and plain ones, so the even numbers carry the Voice
    // names and the last of them is Voice38.
    for (int i = 0; i < 40; ++i) {
        engine::AudioMixerGroup& group =
            i % 2 == 0 ? engine::CreateVoiceChangerGroup(mixer, "Voice" + std::to_string(i))
                       : mixer.CreateGroup("Fx" + std::to_string(i));
        group.AddEffect(std::make_unique<ProbeEffect>(unprepared));
        group.tailSeconds = 0.05f;
        voices.push_back(mixer.CreateVoice());
        mixer.Play(voices.back(), MonoClip(std::vector<float>(kRate / 100, 0.1f)), false, 1.0f,
                   &group);
        mixer.SetFloat(engine::kTalkVolumeParameter, static_cast<float>(i % 10));
    }
    // The deadline turns a sound that never ends into a failed expectation rather than a hang.
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    const auto anyPlaying = [&] {
        return std::any_of(voices.begin(), voices.end(),
                           [&](engine::VoiceId v) { return mixer.IsPlaying(v); });
    };
    while (anyPlaying() && std::chrono::steady_clock::now() < end) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // The flag must be set before the join, or the device loop would never return; after the join
    // the counters are final and the mixer can be destroyed.
    stop = true;
    device.join();
    EXPECT_FALSE(anyPlaying()) << "every sound was mixed to its end";
    EXPECT_GT(blocks.load(), 0);
    EXPECT_EQ(unprepared.load(), 0) << "no effect ran before it was prepared";
    EXPECT_NE(mixer.FindGroup("Voice38"), nullptr);
}

}  // namespace
