// A talking scene in miniature for the voice loop's tests: the character with an animation
// controller, the Talking component with chosen scene values, a talking output through the
// voice changer and an effects output; the headless microphone and audio output advance with
// every frame.
#pragma once

#include <cmath>
#include <vector>

#include "backends/headless/headless_audio_output.h"
#include "engine/animation/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/voice_changer.h"
#include "engine/engine.h"
#include "support/headless_test.h"
#include "talking/talking.h"

namespace testing_support {

// The graph the loop expects: "Listen" leads on to "Listen_B", "Listen_Stop" and
// "StopTalking" lead back to "Idle".
inline std::shared_ptr<engine::AnimatorController> TalkingGraph() {
    auto graph = std::make_shared<engine::AnimatorController>();
    engine::AnimatorLayer base;
    base.name = "Base";
    base.defaultState = "Idle";
    base.states = {{"Idle", 2.0f},        {"Listen", 0.1f},  {"Listen_B", 0.5f},
                   {"Listen_Stay", 1.0f}, {"Talking", 1.0f}, {"Reaction", 1.0f}};
    base.transitions = {
        {"", "Listen", "Listen", {}, {}},          {"Listen", "Listen_B", "", {}, 1.0f},
        {"Listen_B", "Listen_Stay", "", {}, 1.0f}, {"", "Idle", "Listen_Stop", {}, {}},
        {"", "Talking", "Talking", {}, {}},        {"", "Idle", "StopTalking", {}, {}},
        {"", "Reaction", "React", {}, {}},         {"Reaction", "Idle", "", {}, 1.0f},
    };
    graph->layers.push_back(base);
    return graph;
}

struct TalkingValues {
    std::int32_t minimumRecordTimeMs = 500;
    std::int32_t maximumRecordTimeMs = 3000;
    float shortRetry = 0.5f;
    float longRetry = 1.0f;
    float minimumLevel = 0.01f;
    float recordingLevel = 0.0025f;
};

class TalkingTest : public HeadlessTest {
  protected:
    TalkingTest() {
        driver.OnStep([this](float dt) {
            services.microphone.Advance(dt);
            output.Render(dt);
        });
    }

    // Builds the scene objects; the component wakes (starts listening) when this returns.
    pelko::Talking& Build(TalkingValues values = {}) {
        auto batch = engine().DeferAwake();
        auto& character = Object("Pelko");
        animator = &character.AddComponent<engine::Animator>();
        animator->controller = TalkingGraph();
        auto& audio = Object("Audio");
        talkingOutput = &audio.AddComponent<engine::AudioSource>();
        talkingOutput->outputAudioMixerGroup = &voiceGroup;
        fxOutput = &Object("Fx").AddComponent<engine::AudioSource>();
        auto& loop = Object("Talking").AddComponent<pelko::Talking>();
        loop.minimumRecordTimeMs = values.minimumRecordTimeMs;
        loop.maximumRecordTimeMs = values.maximumRecordTimeMs;
        loop.volumeRetryTimeShortSecs = values.shortRetry;
        loop.volumeRetryTimeLongSecs = values.longRetry;
        loop.minimumAudioLevel = values.minimumLevel;
        loop.recordingAudioLevel = values.recordingLevel;
        loop.talkingAudioSource = talkingOutput;
        loop.talkingAudioMixer = &engine().audio();
        loop.fxAudioSource = fxOutput;
        loop.character = &character;
        talking = &loop;
        return loop;
    }

    // Loud (amplitude) for `loudSeconds`, then silence, starting `startSeconds` in.
    static std::vector<float> Burst(float startSeconds, float loudSeconds, float amplitude = 0.5f,
                                    int rate = 44100) {
        const auto perSecond = static_cast<float>(rate);
        std::vector<float> samples(
            static_cast<std::size_t>((startSeconds + loudSeconds) * perSecond));
        for (std::size_t i = static_cast<std::size_t>(startSeconds * perSecond); i < samples.size();
             ++i) {
            samples[i] = (i % 2 == 0 ? amplitude : -amplitude);
        }
        return samples;
    }

    engine::AudioMixerGroup& voiceGroup = engine::CreateVoiceChangerGroup(engine().audio());
    headless::HeadlessAudioOutput output{engine().audio()};
    engine::Animator* animator = nullptr;
    engine::AudioSource* talkingOutput = nullptr;
    engine::AudioSource* fxOutput = nullptr;
    pelko::Talking* talking = nullptr;
};

}  // namespace testing_support
