/*
 * Drives the voice loop frame by frame in a small scene and checks its fields, the animator, the
 * log and the clip it cuts. Sound is mostly fed before the scene is built, because listening
 * starts as the build returns and each step then moves the capture on. The numbers given to the
 * build are the shortest and longest phrase in milliseconds, the short and long silence allowance
 * in seconds, and the two levels as squared amplitudes. Tests of the cut give quiet samples a
 * value that tells their index, so the clip's first sample shows where it was taken from. The last
 * test connects the tuning panel to a running loop.
 */
#include <gmock/gmock.h>

#include <map>

#include "ads/ads_loader.h"
#include "core/data_manager.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "talking/debug_talking.h"
#include "talking/talking_fixture.h"

namespace {

using testing::Contains;
using testing_support::TalkingTest;

// Must match the default rate of the burst helper, since bursts are fed at this rate and times are
// turned into sample indices with it.
constexpr int kRate = 44100;

TEST_F(TalkingTest, StartUpListensReportsAndAsksForTheBanner) {
    // Set before the build, because the report is sent while the loop wakes.
    services.prefs.SetInt("talking_analytics_enabled", 1);
    auto& loop = Build();
    EXPECT_TRUE(loop.hasMicPermission);
    EXPECT_TRUE(loop.isAudioListening);
    EXPECT_EQ(loop.recordDevice, headless::HeadlessMicrophone::kDeviceName);
    EXPECT_EQ(loop.SampleRate, 44100) << "the device takes any rate: the base rate";
    EXPECT_EQ(services.ads.banners().size(), 1u);
    EXPECT_THAT(services.analytics.designEvents, Contains("EnterScene:Talking"));
    EXPECT_FLOAT_EQ(loop.minimumAudioLevel, 0.01f) << "no halving below API level 24";
}

TEST_F(TalkingTest, WithoutPermissionTheLoopStaysInert) {
    services.microphone.permission = false;
    // Loud sound is waiting, so it is the lack of permission and not silence that keeps the loop
    // from recording during these two seconds.
    services.microphone.Feed(Burst(0.0f, 2.0f), kRate);
    auto& loop = Build();
    driver.Step(120);
    EXPECT_FALSE(loop.isAudioListening);
    EXPECT_FALSE(loop.recording);
    EXPECT_EQ(services.microphone.starts, 0);
    EXPECT_EQ(services.ads.banners().size(), 1u);
}

// Notes the parameters the mixer hands to it.
struct ParameterProbe : engine::AudioEffect {
    explicit ParameterProbe(std::map<std::string, float>& into) : seen(into) {}
    void Process(std::span<float>) override {}
    bool SetParameter(std::string_view name, float value) override {
        seen[std::string(name)] = value;
        return true;
    }
    std::map<std::string, float>& seen;
};

TEST_F(TalkingTest, AboveApiLevel23BothLevelsAreHalvedOncePerCreation) {
    services.device.api = 24;
    // Declared before the mixer, so it is destroyed after it: the mixer owns the probe, and the
    // probe holds a reference to this map.
    std::map<std::string, float> talkingMixer;
    engine::AudioMixer mixer(kRate, 1);
    auto& group = mixer.CreateGroup("Talking");
    group.AddEffect(std::make_unique<ParameterProbe>(talkingMixer));
    group.Expose("TalkVolume", 0, "gainDb");
    pelko::Talking* built = nullptr;
    {
        // This outer batch holds back waking beyond the end of the build, so the mixer can be
        // exchanged before the loop sets its volume on it.
        auto batch = engine().DeferAwake();
        built = &Build();
        built->talkingAudioMixer = &mixer;
    }
    auto& loop = *built;
    std::vector<float> block(256);
    // A block is mixed before the probe is read, so the check does not depend on whether
    // parameters reach effects at once or with the next mix.
    mixer.Mix(block);
    EXPECT_EQ(talkingMixer["gainDb"], 10.0f) << "\"TalkVolume\" is set to 10";
    EXPECT_FLOAT_EQ(loop.minimumAudioLevel, 0.005f);
    EXPECT_FLOAT_EQ(loop.recordingAudioLevel, 0.00125f);
    driver.Step(10);
    // Ten more frames leave the level at 0.005, so the halving belongs to waking and is not
    // repeated while running.
    EXPECT_FLOAT_EQ(loop.minimumAudioLevel, 0.005f);
}

TEST_F(TalkingTest, TheLevelIsZeroForTheFirst129SamplesAndEqualToTheThresholdIsLoud) {
    // Amplitude 0.5: every sample squares to exactly 0.25, the threshold.
    services.microphone.Feed(Burst(0.0f, 2.0f, 0.5f), kRate);
    auto& loop = Build({500, 3000, 0.5f, 1.0f, 0.25f, 0.25f});
    // Only the microphone is moved on, not the engine, so the loop cannot react in between. With
    // 128 samples captured the level is still 0; the next one, the 129th, makes it 0.25.
    services.microphone.Advance(128.0f / kRate);
    EXPECT_EQ(loop.LevelMax(loop.volumeClip), 0.0f);
    services.microphone.Advance(1.0f / kRate);
    EXPECT_EQ(loop.LevelMax(loop.volumeClip), 0.25f);
    driver.Step();
    EXPECT_TRUE(loop.recording) << "a level equal to the threshold is loud";
    EXPECT_TRUE(animator->GetBool("IsTalking"));
    // The number is 1/60 in single precision, the clock after the first frame, so recording began
    // on the very first look.
    EXPECT_TRUE(logs.Contains("--->TALKING start recording 0.016666668"));
}

TEST_F(TalkingTest, TheLongAllowanceAppliesOnlyOnceEIsStrictlyAboveTheMinimum) {
    services.microphone.Feed(Burst(0.0f, 5.0f), kRate);
    auto& loop = Build({500, 10000, 0.5f, 1.0f, 0.01f, 0.01f});
    // Quarter seconds are exact in binary, so E comes to exactly 500 on the third step and the
    // comparison is tested right on its limit.
    driver.Step(1, 0.25f);  // t = 0.25: recording starts
    ASSERT_TRUE(loop.recording);
    EXPECT_FLOAT_EQ(loop.recordStartSecs, 0.25f);
    driver.Step(1, 0.25f);  // t = 0.5, E = 250
    EXPECT_FLOAT_EQ(loop.retryTimeSecs, 0.5f);
    driver.Step(1, 0.25f);  // t = 0.75, E = 500 exactly: still the short allowance
    EXPECT_FLOAT_EQ(loop.retryTimeSecs, 0.5f);
    driver.Step(1, 0.25f);  // t = 1.0, E = 750
    EXPECT_FLOAT_EQ(loop.retryTimeSecs, 1.0f);
}

TEST_F(TalkingTest, ATooShortPhraseIsDroppedAndListeningRestarts) {
    // Loud from 0.2 s to 0.3 s, which is 100 ms against a minimum of 500 ms.
    services.microphone.Feed(Burst(0.2f, 0.1f), kRate);
    auto& loop = Build({500, 3000, 0.5f, 1.0f, 0.01f, 0.01f});
    driver.StepFor(0.4f);
    ASSERT_TRUE(loop.recording);
    const int startsBefore = services.microphone.starts;
    // This reaches 1.4 s, by when it has been quiet for 1.1 s, longer than either allowance.
    driver.StepFor(1.0f);
    EXPECT_FALSE(loop.recording);
    EXPECT_FALSE(loop.playing);
    EXPECT_GT(services.microphone.starts, startsBefore) << "a fresh capture";
    const auto lines = logs.Lines();
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const std::string& line) {
        return line.starts_with("--->TALKING failed recording ");
    }));
    EXPECT_EQ(animator->CurrentStateName(0), "Idle") << "Listen_Stop led back to Idle";
    EXPECT_FALSE(animator->GetBool("IsTalking"));
}

TEST_F(TalkingTest, TheMaximumEndsAPhraseOnlyOnAQuietFrame) {
    // Loud for 3 s, with a maximum of 1 s: the phrase stays open while it is loud.
    services.microphone.Feed(Burst(0.1f, 3.0f), kRate);
    auto& loop = Build({200, 1000, 0.5f, 1.0f, 0.01f, 0.01f});
    // At 2.5 s the phrase has been open for about 2.4 s, more than twice the maximum, with no
    // quiet frame yet.
    driver.StepFor(2.5f);
    EXPECT_TRUE(loop.recording);
    EXPECT_FALSE(loop.playing);
    // At 3.2 s there has been only 0.1 s of quiet, far less than either allowance, so it is the
    // maximum that ends the phrase.
    driver.StepFor(0.7f);  // quiet from 3.1 s: V is far past the maximum
    EXPECT_TRUE(loop.playing);
    const auto lines = logs.Lines();
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const std::string& line) {
        return line.starts_with("--->TALKING success recording long track");
    }));
}

TEST_F(TalkingTest, APhraseIsCutFromTheWholeSecondItBeganInAndPlayedBack) {
    // A ramp marks every sample of the capture with its own index.
    std::vector<float> marked(static_cast<std::size_t>(6 * kRate));
    // The ramp stays below 0.001, whose square is far under the level of 0.01, so the marks count
    // as silence.
    for (std::size_t i = 0; i < marked.size(); ++i) {
        marked[i] = static_cast<float>(i) / static_cast<float>(marked.size()) * 0.001f;
    }
    for (std::size_t i = static_cast<std::size_t>(2.6 * kRate);
         i < static_cast<std::size_t>(3.4 * kRate); ++i) {
        marked[i] = i % 2 == 0 ? 0.5f : -0.5f;
    }
    services.microphone.Feed(marked, kRate);
    auto& loop = Build({300, 5000, 0.5f, 1.0f, 0.01f, 0.01f});
    driver.StepFor(2.7f);
    ASSERT_TRUE(loop.recording);
    // Sound is noticed on the first frame after it arrives, so the start may be late by one frame,
    // about 0.017 s.
    EXPECT_NEAR(loop.recordStartSecs - loop.micRestartTimeSecs, 2.6f, 0.02f);
    driver.StepFor(2.0f);  // quiet from 3.4 s; the long allowance runs out at 4.4 s
    ASSERT_TRUE(loop.playing);
    ASSERT_TRUE(loop.recordVoice);
    EXPECT_EQ(loop.recordVoice->name(), "pelkovoice");
    std::vector<float> first(1);
    loop.recordVoice->GetData(first, 0);
    // The voice began at 2.6 s and the cut goes back to the whole second, sample 88200.
    // Neighbouring marks differ by about one part in 88200, far more than the comparison
    // tolerates, so a cut one sample off would fail.
    EXPECT_FLOAT_EQ(first[0], marked[static_cast<std::size_t>(2 * kRate)]) << "cut from second 2.0";
    EXPECT_TRUE(talkingOutput->isPlaying());
    EXPECT_EQ(animator->CurrentStateName(0), "Talking");
    EXPECT_FALSE(services.microphone.IsRecording("")) << "the capture ended for playback";
}

// Capture samples marked with their own index, loud from `loudFrom` for half a second.
std::vector<float> MarkedCapture(std::size_t loudFrom, std::size_t total) {
    std::vector<float> marked(total);
    for (std::size_t i = 0; i < marked.size(); ++i) {
        marked[i] = static_cast<float>(i) / static_cast<float>(marked.size()) * 0.001f;
    }
    // The caller must leave half a second of room after the start, or this writes past the end of
    // the vector.
    for (std::size_t i = loudFrom; i < loudFrom + kRate / 2; ++i) {
        marked[i] = i % 2 == 0 ? 0.5f : -0.5f;
    }
    return marked;
}

// Counts the voice samples that made it into a mono clip. Marks stay below 0.001 and so are never
// counted, while 0.5 is exact in binary and meets the limit.
std::size_t LoudSamples(const engine::AudioClip& clip) {
    std::vector<float> all(static_cast<std::size_t>(clip.samples()));
    clip.GetData(all, 0);
    return static_cast<std::size_t>(
        std::count_if(all.begin(), all.end(), [](float x) { return std::fabs(x) >= 0.5f; }));
}

TEST_F(TalkingTest, TheCutFollowsTheCaptureWhoseFirstSampleArrivesAfterTheRestart) {
    // The device hands over its first sample three frames after the restart; the voice begins
    // at 2.98 s of the capture, which the frame clock puts past 3.0 s.
    services.microphone.startLatencySeconds = 3.0f / 60.0f;
    // Three frames are 2205 samples. What is fed during them never reaches the capture, so each
    // index into the fed sound is this much larger than the index in the capture.
    const auto latency = static_cast<std::size_t>(kRate * 3 / 60);
    const auto marked = MarkedCapture(latency + static_cast<std::size_t>(2.98 * kRate), 6 * kRate);
    services.microphone.Feed(marked, kRate);
    auto& loop = Build({300, 5000, 0.5f, 1.0f, 0.01f, 0.01f});
    driver.StepFor(3.1f);
    ASSERT_TRUE(loop.recording);
    // This confirms the awkward case: by the clock the voice starts after second 3, in the capture
    // at 2.98 s. A cut at second 3 would lose the first 0.02 s, or 882 samples.
    EXPECT_GT(loop.recordStartSecs - loop.micRestartTimeSecs, 3.0f);
    driver.StepFor(2.0f);
    ASSERT_TRUE(loop.playing);
    std::vector<float> first(1);
    loop.recordVoice->GetData(first, 0);
    EXPECT_FLOAT_EQ(first[0], marked[latency + 2 * kRate]) << "cut from second 2.0 of the capture";
    EXPECT_EQ(LoudSamples(*loop.recordVoice), static_cast<std::size_t>(kRate / 2))
        << "the whole phrase, first syllable included";
}

TEST_F(TalkingTest, TheCutsWholeSecondIsFoundWithoutSinglePrecisionRounding) {
    // Restarted at 0.1 s, the phrase found at 3.1 s: 3.1f - 0.1f rounds to 3 in single
    // precision, while the phrase began just before the third second of the capture.
    const auto heardBefore = static_cast<std::size_t>(kRate / 10);
    const auto marked =
        MarkedCapture(heardBefore + static_cast<std::size_t>(2.99 * kRate), 6 * kRate);
    services.microphone.Feed(marked, kRate);
    auto& loop = Build({300, 5000, 0.5f, 1.0f, 0.01f, 0.01f});
    driver.Step(1, 0.1f);
    loop.StartVolumeListening();
    // A single long frame puts the discovery at 3.1 s, although the voice began at 3.09 s, which
    // is 2.99 s into the capture.
    driver.Step(1, 3.0f);
    ASSERT_TRUE(loop.recording);
    // The case exists only for these two exact values. Subtracted in double precision they give
    // about 2.9999999, whose whole second is 2, while single precision gives 3.
    ASSERT_EQ(loop.micRestartTimeSecs, 0.1f);
    ASSERT_EQ(loop.recordStartSecs, 3.1f);
    driver.StepFor(2.0f);
    ASSERT_TRUE(loop.playing);
    std::vector<float> first(1);
    loop.recordVoice->GetData(first, 0);
    EXPECT_FLOAT_EQ(first[0], marked[heardBefore + 2 * kRate]) << "cut from second 2.0";
    EXPECT_EQ(LoudSamples(*loop.recordVoice), static_cast<std::size_t>(kRate / 2));
}

TEST_F(TalkingTest, ClipLengthsAtSixtyAndThirtyFramesPerSecond) {
    struct Case {
        float frame;
        int expected;
    };
    // A phrase that ends 1.5 s after it began.
    for (const Case& c : {Case{1.0f / 60.0f, 2 * kRate}, Case{1.0f / 30.0f, 101431}}) {
        // The body builds the scene twice within one test, so what is kept per process is reset
        // before each build.
        pelko::ResetProcessObjects();
        auto& loop = Build({100, 5000, 0.5f, 1.0f, 0.01f, 0.01f});
        driver.Step(1, c.frame);
        loop.StartRecording();
        const float start = loop.recordStartSecs;
        // The small tolerance absorbs rounding in the summed clock, which could otherwise add a
        // frame and change the clip's length.
        while (engine().clock().time() < start + 1.5f - 1e-4f) {
            driver.Step(1, c.frame);
        }
        loop.StopRecording(true);
        ASSERT_TRUE(loop.recordVoice);
        // Both lengths are more than the 66150 samples of 1.5 s, and the same phrase gives a
        // different length at each frame rate.
        EXPECT_EQ(loop.recordVoice->samples(), c.expected) << "frame " << c.frame;
        engine().Destroy(loop.gameObject());
        driver.Step();
    }
    EXPECT_EQ(101431, static_cast<int>(std::ceil(2.3 * kRate)) + 1) << "one more than 2.3 x rate";
}

TEST_F(TalkingTest, AnEffectSoundSuspendsListeningUntilHalfASecondAfterItEnds) {
    services.microphone.Feed(Burst(0.5f, 0.2f), kRate);
    auto& loop = Build({300, 5000, 0.5f, 1.0f, 0.01f, 0.01f});
    driver.StepFor(0.55f);
    ASSERT_TRUE(loop.recording);
    // A fifth of a second of sound, 8820 samples.
    auto beep = engine::AudioClip::Create("beep", kRate / 5, 1, kRate);
    fxOutput->clip = beep;
    fxOutput->Play();
    driver.Step();
    EXPECT_FALSE(loop.isAudioListening) << "suspended: the phrase is dropped";
    EXPECT_TRUE(loop.recording) << "until listening restarts";
    EXPECT_FALSE(animator->GetBool("IsTalking"));
    // Together with the frame before, this is about 0.217 s since the effect started, just longer
    // than its 0.2 s.
    driver.StepFor(0.2f);  // the effect has ended by now
    const float endedBy = engine().clock().time();
    driver.StepFor(0.45f);
    EXPECT_FALSE(loop.isAudioListening) << "the guard holds 0.5 s after the sound";
    // The two waits make 0.55 s from the noted time, so the half-second guard has run out.
    driver.StepFor(0.1f);
    EXPECT_TRUE(loop.isAudioListening);
    EXPECT_FALSE(loop.recording);
    EXPECT_LT(engine().clock().time() - endedBy, 0.7f);
}

TEST_F(TalkingTest, TheDebugSwitchAndOtherAnimationsStopTheLoop) {
    // Loud for the whole test, so whenever nothing is recorded the cause is the switch or the
    // animation.
    services.microphone.Feed(Burst(0.0f, 3.0f), kRate);
    auto& loop = Build();
    loop.debug = true;
    driver.StepFor(0.5f);
    EXPECT_FALSE(loop.recording);
    animator->SetTrigger("React");
    driver.Step();
    EXPECT_EQ(animator->CurrentStateName(0), "Reaction");
    loop.debug = false;
    driver.StepFor(0.5f);
    EXPECT_FALSE(loop.recording) << "nothing is measured during a reaction";
    // The reaction lasts 1 s. The previous check came half a second into it, and this one about
    // 0.1 s after its end.
    driver.StepFor(0.6f);
    EXPECT_TRUE(loop.recording) << "back in Idle, the loud sound starts a phrase";
}

TEST_F(TalkingTest, PausingEndsTheCaptureAndNotesTheReturnFromPause) {
    auto& loop = Build();
    driver.Step();
    driver.Pause();
    driver.Step();
    EXPECT_FALSE(loop.isAudioListening);
    EXPECT_FALSE(services.microphone.IsRecording(""));
    EXPECT_TRUE(pelko::DataManager::Manager().fromPause);
}

}  // namespace

namespace {

TEST_F(TalkingTest, TheTuningPanelShowsAndEditsFourThresholds) {
    services.device.api = 26;  // the loop halves its two levels first
    pelko::DebugTalking* panel = nullptr;
    std::vector<engine::ui::Slider*> sliders;
    std::vector<engine::ui::Text*> texts;
    {
        // Everything wakes together when this batch ends, after the panel has been given its loop,
        // sliders and texts.
        auto batch = engine().DeferAwake();
        auto& loop = Build({500, 3000, 0.5f, 1.0f, 0.02f, 0.004f});
        panel = &Object("Panel").AddComponent<pelko::DebugTalking>();
        panel->talking = &loop;
        for (int i = 0; i < 4; ++i) {
            auto& row = Object("Row" + std::to_string(i));
            sliders.push_back(&row.AddComponent<engine::ui::Slider>());
            texts.push_back(&row.AddComponent<engine::ui::Text>());
        }
        panel->SliderThresholdRec = sliders[0];
        panel->SliderRetrySecs = sliders[1];
        panel->SliderMinRec = sliders[2];
        panel->SliderRecAudioLevel = sliders[3];
        panel->TextThresholdRec = texts[0];
        panel->TextRetrySecs = texts[1];
        panel->TextMinRec = texts[2];
        panel->TextRecAudioLevel = texts[3];
    }
    EXPECT_FLOAT_EQ(sliders[0]->value(), 0.01f) << "the halved level";
    // The upper ends are twice the values found on waking: 0.01 gives 0.02, and 500 ms gives 1000.
    EXPECT_FLOAT_EQ(sliders[0]->maxValue, 0.02f);
    EXPECT_FLOAT_EQ(sliders[2]->maxValue, 1000.0f);
    EXPECT_EQ(texts[0]->text, "0.01");
    EXPECT_EQ(texts[2]->text, "500");
    EXPECT_EQ(texts[3]->text, "0.002");

    sliders[2]->SetValue(650.7f);
    EXPECT_EQ(talking->minimumRecordTimeMs, 650) << "truncated to whole milliseconds";
    EXPECT_EQ(texts[2]->text, "650.7") << "the text shows the slider's value";
    sliders[1]->SetValue(1.5f);
    EXPECT_FLOAT_EQ(talking->volumeRetryTimeLongSecs, 1.5f);
    // The level was halved to 0.002 on waking, so this slider ends at 0.004 and the 5.0 never
    // reaches the loop.
    sliders[3]->SetValue(5.0f);
    EXPECT_FLOAT_EQ(talking->recordingAudioLevel, 0.004f) << "clamped to the slider's maximum";
}

}  // namespace
