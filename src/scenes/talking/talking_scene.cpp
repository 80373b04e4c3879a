#include "scenes/talking/talking_scene.h"

#include "core/analytics_initializer.h"
#include "engine/animation/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/voice_changer.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "talking/debug_talking.h"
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

        if (options.tuningPanel) {
            auto& panel = scene.CreateObject("DebugTalking");
            auto& debug = panel.AddComponent<DebugTalking>();
            debug.talking = &talking;
            auto row = [&](const char* name, engine::ui::Slider*& slider, engine::ui::Text*& text,
                           float minimum) {
                auto& object = scene.CreateObject(name, &panel);
                slider = &object.AddComponent<engine::ui::Slider>();
                slider->minValue = minimum;
                text = &scene.CreateObject(std::string(name) + "Text", &object)
                            .AddComponent<engine::ui::Text>();
            };
            row("ThresholdRec", debug.SliderThresholdRec, debug.TextThresholdRec, 0.0005f);
            row("RetrySecs", debug.SliderRetrySecs, debug.TextRetrySecs, 0.1f);
            row("MinRec", debug.SliderMinRec, debug.TextMinRec, 100.0f);
            row("RecAudioLevel", debug.SliderRecAudioLevel, debug.TextRecAudioLevel, 0.0001f);
        }
    });
}

}  // namespace pelko
