#include "scenes/talking/talking_scene.h"

#include "core/analytics_initializer.h"
#include "engine/animation/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/voice_changer.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "talking/talking.h"

namespace pelko {
namespace {

// The mixer groups live as long as the engine; the scene makes them the first time.
engine::AudioMixerGroup& Group(engine::AudioMixer& mixer, const char* name, bool voice) {
    if (engine::AudioMixerGroup* existing = mixer.FindGroup(name)) {
        return *existing;
    }
    return voice ? engine::CreateVoiceChangerGroup(mixer, name) : mixer.CreateGroup(name);
}

}  // namespace

std::shared_ptr<engine::AnimatorController> MakePelkoAnimatorController() {
    auto graph = std::make_shared<engine::AnimatorController>();
    engine::AnimatorLayer base;
    base.name = "Base Layer";
    base.defaultState = "Idle";
    base.states = {{"Idle", 4.0f},     {"Idle_clasic", 3.0f}, {"Listen", 0.25f},
                   {"Listen_B", 0.6f}, {"Listen_Stay", 1.2f}, {"Listen_Stop", 0.4f},
                   {"Talking", 0.8f},  {"StopTalking", 0.3f}};
    base.transitions = {
        {"", "Listen", "Listen", {}, {}},
        {"Listen", "Listen_B", "", {}, 1.0f},
        {"Listen_B", "Listen_Stay", "", {}, 1.0f},
        {"", "Listen_Stop", "Listen_Stop", {}, {}},
        {"Listen_Stop", "Idle", "", {}, 1.0f},
        {"", "Talking", "Talking", {}, {}},
        {"", "StopTalking", "StopTalking", {}, {}},
        {"StopTalking", "Idle", "", {}, 1.0f},
        {"Idle", "Idle_clasic", "", {{"IsTalking", false}}, 3.0f},
        {"Idle_clasic", "Idle", "", {}, 1.0f},
    };
    graph->layers.push_back(std::move(base));
    return graph;
}

void RegisterTalkingScene(engine::SceneManager& scenes, TalkingSceneOptions options) {
    scenes.Register(kTalkingScene, [options](engine::Scene& scene) {
        engine::Engine& engine = scene.engine();
        engine::AudioMixer& mixer = engine.audio();
        scene.CreateObject("Analytics").AddComponent<AnalyticsInitializer>();

        auto& pelko = scene.CreateObject("Pelko");
        auto& animator = pelko.AddComponent<engine::Animator>();
        animator.controller = MakePelkoAnimatorController();
        animator.onStateEntered = [](int layer, const std::string& state) {
            if (layer == 0) {
                engine::log::Info("Pelko: " + state);
            }
        };

        auto& audio = scene.CreateObject("Audio");
        auto& talkingOutput =
            scene.CreateObject("TalkingOutput", &audio).AddComponent<engine::AudioSource>();
        talkingOutput.outputAudioMixerGroup = &Group(mixer, "Talking", true);
        auto& fxOutput = scene.CreateObject("FxOutput", &audio).AddComponent<engine::AudioSource>();
        fxOutput.outputAudioMixerGroup = &Group(mixer, "Effects", false);

        auto& talking = scene.CreateObject("Talking").AddComponent<Talking>();
        // Levels are peak powers of the newest 128 samples: 0.01 is a peak of -20 dBFS, a
        // child speaking at arm's length; 0.0025 (-26 dBFS) keeps the softer ends of words
        // in the phrase. Room noise and hum stay below 0.0003.
        talking.minimumAudioLevel = 0.01f;
        talking.recordingAudioLevel = 0.0025f;
        talking.minimumRecordTimeMs = 400;
        talking.maximumRecordTimeMs = 10000;
        talking.volumeRetryTimeShortSecs = 0.6f;
        talking.volumeRetryTimeLongSecs = 1.0f;
        talking.talkingAudioSource = &talkingOutput;
        talking.talkingAudioMixer = &mixer;
        talking.fxAudioSource = &fxOutput;
        talking.character = &pelko;
        (void)options;
    });
}

}  // namespace pelko
