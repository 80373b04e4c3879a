// The voice loop end to end without a device: a spoken phrase (espeak-ng) reaches the headless
// microphone in step with the frames, and what the mixer produces is checked.
#include <gmock/gmock.h>

#include <algorithm>
#include <cstdlib>
#include <glm/gtx/quaternion.hpp>

#include "backends/headless/headless_audio_output.h"
#include "engine/animation/animator.h"
#include "engine/engine.h"
#include "scenes/talking/pelko_motion.h"
#include "scenes/talking/talking_scene.h"
#include "support/headless_test.h"
#include "support/signals.h"
#include "support/temp_folder.h"
#include "talking/talking.h"

namespace {

// Samples per second, matching the rate sox is told to write, so pitches of the phrase and of the
// output are measured on the same scale.
constexpr int kRate = 44100;

// The median pitch of the voiced stretches of `samples`.
float MedianPitch(const std::vector<float>& samples) {
    std::vector<float> pitches;
    // About 46 ms at 44100 Hz. The lowest pitch searched for, 70 Hz, has a period of 630 samples,
    // so a window holds at least three periods.
    constexpr std::size_t kWindow = 2048;
    for (std::size_t at = 0; at + kWindow < samples.size(); at += kWindow) {
        const std::span<const float> window(samples.data() + at, kWindow);
        // Quiet windows are skipped, because a pitch estimated from silence would only disturb the
        // median.
        if (testing_support::Rms(window) > 0.05f) {
            pitches.push_back(testing_support::EstimatePitch(window, kRate, 70.0f, 450.0f));
        }
    }
    if (pitches.empty()) {
        // Zero stands for "nothing voiced"; the test asserts a positive value before dividing by
        // it.
        return 0.0f;
    }
    // Puts the middle value in its sorted place without sorting the rest. With an even count it is
    // the upper of the two: of four pitches, the third smallest. A few wrong estimates hardly move
    // it, unlike a mean.
    std::nth_element(pitches.begin(),
                     pitches.begin() + static_cast<std::ptrdiff_t>(pitches.size() / 2),
                     pitches.end());
    return pitches[pitches.size() / 2];
}

class VoiceLoopEndToEndTest : public testing_support::HeadlessTest {
  protected:
    VoiceLoopEndToEndTest() {
        // Microphone and mixer advance by the same dt as the frame, so sound and animation share
        // one clock and the result does not depend on the machine's speed.
        driver.OnStep([this](float dt) {
            services.microphone.Advance(dt);
            output.Render(dt);
        });
        pelko::RegisterTalkingScene(engine().scenes());
    }
    headless::HeadlessAudioOutput output{engine().audio()};
    testing_support::TempFolder folder;
};

TEST_F(VoiceLoopEndToEndTest, ASpokenPhraseIsRepeatedHigherWhileTheCharacterTalks) {
    const auto spoken = folder / "spoken.wav";
    const auto phrase = folder / "phrase.wav";
    // The phrase is levelled to a peak of -12 dB and then padded with one second of silence before
    // and three after. The silence in front gives the scene time to listen with nothing said, and
    // the one behind marks the end of the phrase. Either tool failing makes the whole command
    // fail.
    const std::string command = "espeak-ng -s 140 -w '" + spoken.string() +
                                "' 'Hello Pelko, can you say what I say?' && sox '" +
                                spoken.string() + "' -r 44100 -c 1 '" + phrase.string() +
                                "' norm -12 pad 1 3";
    ASSERT_EQ(std::system(command.c_str()), 0) << "espeak-ng and sox make the phrase";
    ASSERT_TRUE(services.microphone.FeedFile(phrase));
    engine().scenes().LoadSceneNow(pelko::kTalkingScene);
    auto* pelko = engine().Find("Pelko");
    ASSERT_NE(pelko, nullptr);
    auto* animator = pelko->GetComponent<engine::Animator>();
    auto* talking = engine().FindObjectOfType<pelko::Talking>();
    ASSERT_NE(talking, nullptr);

    auto* face = pelko->GetComponent<pelko::PelkoMotion>();
    ASSERT_NE(face, nullptr);

    // Frame by frame until the character has talked and is listening again.
    std::size_t talkingFrom = 0, talkingTo = 0;
    bool talked = false;
    float widestMouth = 0.0f, mouthWhileListening = 0.0f, widestJaw = 0.0f;
    const auto& jaw = engine().Find("Jaw")->transform();
    // A copy of the resting pose, while `jaw` is a reference that shows the current pose in each
    // frame.
    const glm::quat jawAtRest = jaw.localRotation;
    // At most 900 frames, so a phrase that is never repeated ends in the assertion below and not
    // in an endless loop.
    for (int frame = 0; frame < 60 * 15 && !(talked && !talking->playing); ++frame) {
        driver.Step();
        if (talking->playing) {
            widestMouth = std::max(widestMouth, face->mouthOpenness());
            widestJaw =
                std::max(widestJaw, glm::angle(jaw.localRotation * glm::inverse(jawAtRest)));
        } else if (!talked) {
            mouthWhileListening = std::max(mouthWhileListening, face->mouthOpenness());
        }
        if (talking->playing && !talked) {
            talked = true;
            // The recording is interleaved stereo, so half its size is the position in sample
            // frames. The end keeps moving with each later frame, up to the one in which playback
            // is seen to have stopped.
            talkingFrom = output.recorded().size() / 2;
            EXPECT_EQ(animator->CurrentStateName(0), "Talking");
            EXPECT_TRUE(animator->GetBool("IsTalking"));
        }
        if (talked) {
            talkingTo = output.recorded().size() / 2;
        }
    }
    ASSERT_TRUE(talked) << "the phrase was never played back";
    EXPECT_FALSE(talking->playing);
    EXPECT_FALSE(animator->GetBool("IsTalking"));
    EXPECT_TRUE(logs.Count("Pelko: StopTalking") == 1);
    EXPECT_GT(widestMouth, 0.5f) << "the mouth opens with the voice";
    // In radians, about 8.6 degrees away from the resting pose.
    EXPECT_GT(widestJaw, 0.15f) << "the figure's jaw drops with it";
    EXPECT_EQ(mouthWhileListening, 0.0f) << "and stays shut while the child speaks";
    driver.StepFor(0.5f);
    EXPECT_LT(face->mouthOpenness(), 0.05f) << "and closes when the voice ends";

    std::vector<float> heard;
    for (std::size_t i = talkingFrom; i < talkingTo; ++i) {
        // Takes the first channel of each stereo pair, to be compared with the mono phrase.
        heard.push_back(output.recorded()[2 * i]);
    }
    std::vector<float> said(static_cast<std::size_t>(kRate * 4));
    auto source = engine::AudioClip::Load(phrase);
    ASSERT_TRUE(source);
    // Fitted to the clip's real length before the samples are copied in.
    said.resize(static_cast<std::size_t>(source->samples()));
    source->GetData(said, 0);

    const float before = MedianPitch(said);
    const float after = MedianPitch(heard);
    ASSERT_GT(before, 0.0f);
    // Seven semitones up is a factor of about 1.498, so a voice at 120 Hz should come back near
    // 180 Hz. The tolerance accepts ratios from about 1.35 to 1.65, which rules out both an
    // unchanged voice and one an octave higher.
    EXPECT_NEAR(after / before, std::pow(2.0f, 7.0f / 12.0f), 0.15f)
        << "spoken at " << before << " Hz, repeated at " << after << " Hz";
    EXPECT_LE(testing_support::Peak(heard), 1.0f);
}

}  // namespace
