#include "scenes/talking/talking_scene.h"

#include <array>
#include <map>
#include <vector>

#include "core/analytics_initializer.h"
#include "engine/animation/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/voice_changer.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/physics/box_collider.h"
#include "engine/render/camera.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_system.h"
#include "scenes/talking/frog_motion.h"
#include "scenes/talking/pelko_motion.h"
#include "scenes/talking/talking_ui.h"
#include "talking/animation_config.h"
#include "talking/debug_talking.h"
#include "talking/dress_init.h"
#include "talking/dress_selection.h"
#include "talking/effect_hooks.h"
#include "talking/frog_animation_controller.h"
#include "talking/idle_attention.h"
#include "talking/sound_synth.h"
#include "talking/talking.h"
#include "ui/portrait_camera_fit.h"

namespace pelko {
namespace {

// The mixer groups live as long as the engine; the scene makes them the first time.
engine::AudioMixerGroup& Group(engine::AudioMixer& mixer, const char* name, bool voice) {
    if (engine::AudioMixerGroup* existing = mixer.FindGroup(name)) {
        return *existing;
    }
    return voice ? engine::CreateVoiceChangerGroup(mixer, name) : mixer.CreateGroup(name);
}

const std::vector<const char*> kReactions = {
    "Head_Spin",    "Head_Nod",      "Body_Squash",   "Body_Wiggle", "LeftArm_Wave",
    "LeftArm_Flap", "RightArm_Wave", "RightArm_Flap", "Legs_Jump",   "Legs_Stomp"};

}  // namespace

const std::vector<const char*>& ReactionTriggers() {
    return kReactions;
}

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
        // Left alone for two passes of "Idle", the character settles into its classic idle and,
        // after a while, falls asleep (see AnimationConfig). A voice there brings it back to
        // "Idle", where the voice loop listens (see IdleAttention).
        {"Idle", "Idle_clasic", "", {{"IsTalking", false}}, 2.0f},
        {"Idle_clasic", "Idle", IdleAttention::kTrigger, {}, {}},
        {"", "Laggard_Sleep", "Laggard_Sleep", {}, {}},
        {"Laggard_Sleep", "Sleep_Loop", "", {}, 1.0f},
        {"", "WakeUp", "WakeUp", {}, {}},
        {"WakeUp", "WakeUp_B", "", {}, 1.0f},
        {"WakeUp_B", "Idle", "", {}, 1.0f},
        // A new outfit: the character looks itself over, then carries on.
        {"", "LookingFlowers", "LookingFlowers", {}, {}},
        {"LookingFlowers", "Idle", "", {}, 1.0f},
    };
    base.states.push_back({"LookingFlowers", 1.4f});
    // Two reactions per touch zone, each a short motion that ends back in "Idle".
    // The moments that fire effects: stars halfway round a spin, dust as the feet land.
    const std::map<std::string, std::vector<engine::AnimationEvent>> effects = {
        {"Head_Spin", {{0.5f, "ActivarStar"}}},
        {"Legs_Jump", {{0.95f, "ActivarSalto"}}},
        {"Legs_Stomp", {{0.25f, "ActivarSalto"}, {0.75f, "ActivarSalto"}}}};
    for (const char* reaction : kReactions) {
        const auto found = effects.find(reaction);
        base.states.push_back(
            {reaction, 0.9f,
             found != effects.end() ? found->second : std::vector<engine::AnimationEvent>{}});
        base.transitions.push_back({"", reaction, reaction, {}, {}});
        base.transitions.push_back({reaction, "Idle", "", {}, 1.0f});
    }
    // The pacifier comes out as the character nods off; any other state puts it away, so no
    // way out of sleep leaves it in.
    for (engine::AnimatorState& state : base.states) {
        state.events.insert(state.events.begin(), {0.0f, "DisableChupete"});
    }
    base.states.push_back({"Laggard_Sleep", 1.2f, {{0.6f, "EnableChupete"}}});
    base.states.push_back({"Sleep_Loop", 2.2f, {{0.0f, "EnableChupete"}}});
    base.states.push_back({"WakeUp", 0.8f, {{0.0f, "DisableChupete"}}});
    base.states.push_back({"WakeUp_B", 0.6f, {{0.0f, "DisableChupete"}}});
    graph->layers.push_back(std::move(base));
    return graph;
}

void RegisterTalkingScene(engine::SceneManager& scenes, TalkingSceneOptions options) {
    scenes.Register(kTalkingScene, [options](engine::Scene& scene) {
        engine::Engine& engine = scene.engine();
        engine::AudioMixer& mixer = engine.audio();
        scene.CreateObject("Analytics").AddComponent<AnalyticsInitializer>();

        // The view: a camera, the character (rounded parts in a hierarchy) and a caption.
        auto& cameraObject = scene.CreateObject("Main Camera");
        auto& camera = cameraObject.AddComponent<engine::Camera>();
        camera.background = {0.86f, 0.93f, 0.99f, 1.0f};
        cameraObject.transform().localPosition = {0.0f, 0.55f, 7.0f};
        auto& pelko = scene.CreateObject("Pelko");
        auto& body = scene.CreateObject("Body", &pelko);
        auto& bodyRenderer = body.AddComponent<engine::MeshRenderer>();
        bodyRenderer.mesh = engine::MakeCapsule(0.5f, 1.3f);
        bodyRenderer.material.color = {0.55f, 0.72f, 0.95f, 1.0f};
        body.transform().localPosition = {0.0f, 0.0f, 0.0f};
        auto limb = [&](const char* name, glm::vec3 at, float radius,
                        float length) -> engine::GameObject& {
            auto& part = scene.CreateObject(name, &pelko);
            part.transform().localPosition = at;
            auto& renderer = part.AddComponent<engine::MeshRenderer>();
            renderer.mesh = engine::MakeCapsule(radius, length, 12, 16);
            renderer.material.color = {0.50f, 0.66f, 0.90f, 1.0f};
            return part;
        };
        auto& leftArm = limb("LeftArm", {-0.62f, 0.25f, 0.0f}, 0.14f, 0.8f);
        auto& rightArm = limb("RightArm", {0.62f, 0.25f, 0.0f}, 0.14f, 0.8f);
        auto& legs = scene.CreateObject("Legs", &pelko);
        legs.transform().localPosition = {0.0f, -0.95f, 0.0f};
        for (float side : {-1.0f, 1.0f}) {
            auto& leg = scene.CreateObject(side < 0 ? "LeftLeg" : "RightLeg", &legs);
            leg.transform().localPosition = {0.22f * side, 0.0f, 0.0f};
            auto& legRenderer = leg.AddComponent<engine::MeshRenderer>();
            legRenderer.mesh = engine::MakeCapsule(0.16f, 0.6f, 12, 16);
            legRenderer.material.color = {0.42f, 0.56f, 0.82f, 1.0f};
        }
        auto& head = scene.CreateObject("Head", &pelko);
        auto& headRenderer = head.AddComponent<engine::MeshRenderer>();
        headRenderer.mesh = engine::MakeSphere(0.55f);
        for (float side : {-1.0f, 1.0f}) {
            auto& eye = scene.CreateObject(side < 0 ? "LeftEye" : "RightEye", &head);
            auto& eyeRenderer = eye.AddComponent<engine::MeshRenderer>();
            eyeRenderer.mesh = engine::MakeSphere(0.08f, 12, 16);
            eyeRenderer.material.color = {0.12f, 0.12f, 0.18f, 1.0f};
            eye.transform().localPosition = {0.2f * side, 0.1f, 0.48f};
        }
        auto& mouth = scene.CreateObject("Mouth", &head);
        auto& mouthRenderer = mouth.AddComponent<engine::MeshRenderer>();
        mouthRenderer.mesh = engine::MakeSphere(0.1f, 12, 16);
        mouthRenderer.material.color = {0.55f, 0.16f, 0.22f, 1.0f};
        mouth.transform().localPosition = {0.0f, -0.17f, 0.5f};
        // The pacifier: a soft pink shield over the mouth, shown only while the character sleeps.
        auto& pacifier = scene.CreateObject("Pacifier", &head);
        pacifier.transform().localPosition = {0.0f, -0.19f, 0.56f};
        pacifier.transform().localScale = {1.0f, 0.8f, 0.3f};
        auto& pacifierRenderer = pacifier.AddComponent<engine::MeshRenderer>();
        pacifierRenderer.mesh = engine::MakeSphere(0.16f, 12, 20);
        pacifierRenderer.material.color = {0.98f, 0.62f, 0.78f, 1.0f};
        pacifierRenderer.material.emission = {0.15f, 0.08f, 0.1f, 1.0f};
        pacifierRenderer.SetEnabled(false);
        // The play area is portrait, so the canvas keeps its width and grows taller on tall
        // screens; the camera keeps the portrait view's width there.
        cameraObject.AddComponent<PortraitCameraFit>();
        auto& canvasObject = scene.CreateObject("Canvas");
        canvasObject.AddComponent<engine::ui::Canvas>().matchWidthOrHeight = 0.0f;
        canvasObject.AddComponent<engine::ui::EventSystem>();
        // The caption sits in the clear sky above the head, away from the feet, the frog and
        // the arrows; the tuning panel takes the sky, and then the caption goes between the
        // arrows.
        auto& captionRect =
            scene.CreateObject("Caption", &canvasObject).AddComponent<engine::ui::RectTransform>();
        const float captionEdge = options.tuningPanel ? 0.0f : 1.0f;
        captionRect.anchorMin = captionRect.anchorMax = {0.5f, captionEdge};
        captionRect.pivot = {0.5f, captionEdge};
        captionRect.sizeDelta =
            options.tuningPanel ? glm::vec2(640.0f, 170.0f) : glm::vec2(1000.0f, 160.0f);
        captionRect.anchoredPosition = {0.0f, options.tuningPanel ? 60.0f : -150.0f};
        auto& caption = captionRect.gameObject().AddComponent<engine::ui::Text>();
        caption.fontSize = options.tuningPanel ? 48.0f : 64.0f;
        caption.color = {0.15f, 0.25f, 0.45f, 1.0f};

        auto& animator = pelko.AddComponent<engine::Animator>();
        animator.controller = MakePelkoAnimatorController();
        animator.onStateEntered = [](int layer, const std::string& state) {
            if (layer == 0) {
                engine::log::Info("Pelko: " + state);
            }
        };
        auto& motion = pelko.AddComponent<PelkoMotion>();
        motion.animator = &animator;
        motion.body = &body;
        motion.leftArm = &leftArm;
        motion.rightArm = &rightArm;
        motion.legs = &legs;
        motion.head = &head;
        motion.headRenderer = &headRenderer;
        motion.leftEye = head.FindChild("LeftEye");
        motion.rightEye = head.FindChild("RightEye");
        motion.mouth = &mouth;
        motion.caption = &caption;

        auto& audio = scene.CreateObject("Audio");
        auto& talkingOutput =
            scene.CreateObject("TalkingOutput", &audio).AddComponent<engine::AudioSource>();
        talkingOutput.outputAudioMixerGroup = &Group(mixer, "Talking", true);
        auto& fxOutput = scene.CreateObject("FxOutput", &audio).AddComponent<engine::AudioSource>();
        fxOutput.outputAudioMixerGroup = &Group(mixer, "Effects", false);
        motion.voice = &talkingOutput;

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
        auto& attention = talking.gameObject().AddComponent<IdleAttention>();
        attention.talking = &talking;
        attention.animator = &animator;

        // Touch and sleep reactions: five hit areas on the parts, two reactions each.
        auto& reactions = scene.CreateObject("AnimationConfig").AddComponent<AnimationConfig>();
        auto box = [](engine::GameObject& part, glm::vec3 size) {
            auto& collider = part.AddComponent<engine::BoxCollider>();
            collider.size = size;
            return &collider;
        };
        reactions.colliderHead = box(head, {1.1f, 1.1f, 1.1f});
        reactions.colliderBody = box(body, {1.0f, 1.3f, 1.0f});
        reactions.colliderLeftArm = box(leftArm, {0.35f, 0.9f, 0.35f});
        reactions.colliderRightArm = box(rightArm, {0.35f, 0.9f, 0.35f});
        reactions.colliderLegs = box(legs, {0.8f, 0.8f, 0.5f});
        reactions.character = &pelko;
        reactions.fxAudioSource = &fxOutput;
        // It stays attentive in its classic idle, so a child thinking what to say next has
        // time before it nods off: about half a minute alone in all.
        reactions.timeToSleep = 20.0f;
        using sounds::Reaction;
        const std::pair<TouchZone, std::array<Reaction, 2>> zoneSounds[] = {
            {TouchZone::Head, {Reaction::Boing, Reaction::Hum}},
            {TouchZone::Body, {Reaction::Giggle, Reaction::Tickle}},
            {TouchZone::LeftArm, {Reaction::Whee, Reaction::Pop}},
            {TouchZone::RightArm, {Reaction::Whee, Reaction::Pop}},
            {TouchZone::Legs, {Reaction::Boing, Reaction::Giggle}}};
        for (std::size_t zone = 0; zone < 5; ++zone) {
            const auto& [touchZone, kinds] = zoneSounds[zone];
            reactions.animationTouches.push_back(
                {touchZone,
                 {kReactions[zone * 2], kReactions[zone * 2 + 1]},
                 {sounds::MakeReaction(kinds[0]), sounds::MakeReaction(kinds[1])}});
        }
        // Partner animations for a companion (it joins in the waves and jumps).
        reactions.multipleAnimations = {
            {"LeftArm_Wave", "Wave"}, {"RightArm_Wave", "Wave"}, {"Legs_Jump", "Jump"}};
        reactions.sleeping = sounds::MakeSnore();
        reactions.wakeUp = sounds::MakeWakeUp();

        // Outfits: the body and arms share one material, dressed from the saved choice; two
        // arrow buttons change it with a sparkle of stars and a little sound.
        auto outfit = std::make_shared<engine::Material>();
        outfit->color = {1.0f, 1.0f, 1.0f, 1.0f};
        outfit->emission = {0.12f, 0.12f, 0.12f, 1.0f};
        for (engine::GameObject* part : {&body, &leftArm, &rightArm}) {
            part->GetComponent<engine::MeshRenderer>()->sharedMaterial = outfit;
        }
        const std::vector<std::string> outfits = {"Outfits/outfit_0.png", "Outfits/outfit_1.png",
                                                  "Outfits/outfit_2.png", "Outfits/outfit_3.png"};
        auto& dressInit = pelko.AddComponent<DressInit>();
        dressInit.dressMaterial = outfit;
        dressInit.textures = outfits;
        auto& stars = scene.CreateObject("Stars", &head).AddComponent<engine::ParticleSystem>();
        stars.shape = engine::ParticleSystem::Shape::Star;
        stars.size = 0.11f;
        stars.burst = 18;
        stars.spin = 0.8f;
        auto& dust = scene.CreateObject("Dust", &legs).AddComponent<engine::ParticleSystem>();
        dust.transform().localPosition = {0.0f, -0.35f, 0.2f};
        dust.shape = engine::ParticleSystem::Shape::Puff;
        dust.color = {0.80f, 0.70f, 0.58f, 1.0f};
        dust.size = 0.12f;
        dust.burst = 14;
        dust.speed = 0.9f;
        dust.lifetime = 0.7f;
        dust.gravity = {0.0f, 0.4f, 0.0f};  // dust drifts up a little and hangs
        // The character's motions fire the particle hooks from their animation events.
        auto& particleHooks = pelko.AddComponent<Activa_Particulas>();
        particleHooks.Particle_Stars = &stars;
        particleHooks.Particle_Polvo = &dust;
        animator.AddEventHandler("ActivarStar", [hooks = &particleHooks] { hooks->ActivarStar(); });
        animator.AddEventHandler("ActivarSalto",
                                 [hooks = &particleHooks] { hooks->ActivarSalto(); });
        auto& pacifierHooks = pelko.AddComponent<Pacifier_Fix>();
        pacifierHooks.pacifier = &pacifierRenderer;
        animator.AddEventHandler("EnableChupete",
                                 [hooks = &pacifierHooks] { hooks->EnableChupete(); });
        animator.AddEventHandler("DisableChupete",
                                 [hooks = &pacifierHooks] { hooks->DisableChupete(); });
        auto arrow = [&](const char* name, const char* label, float x) -> engine::ui::Button& {
            auto& rect =
                scene.CreateObject(name, &canvasObject).AddComponent<engine::ui::RectTransform>();
            // A positive offset is from the left edge, a negative one from the right.
            rect.anchorMin = rect.anchorMax = {x > 0 ? 0.0f : 1.0f, 0.0f};
            rect.pivot = {x > 0 ? 0.0f : 1.0f, 0.0f};
            rect.sizeDelta = {170.0f, 170.0f};
            rect.anchoredPosition = {x, 60.0f};
            auto& image = rect.gameObject().AddComponent<engine::ui::Image>();
            image.color = {1.0f, 1.0f, 1.0f, 0.85f};
            image.round = true;
            auto& text = rect.gameObject().AddComponent<engine::ui::Text>();
            text.text = label;
            text.fontSize = 90.0f;
            text.color = {0.36f, 0.52f, 0.85f, 1.0f};
            return rect.gameObject().AddComponent<engine::ui::Button>();
        };
        auto& dress = scene.CreateObject("DressSelection").AddComponent<DressSelection>();
        dress.buttonLeft = &arrow("DressLeft", "◀", 40.0f);
        dress.buttonRight = &arrow("DressRight", "▶", -40.0f);
        dress.dressMaterial = outfit;
        dress.textures = outfits;
        dress.particulas = &stars;
        dress.animator = &animator;
        dress.audio = &fxOutput;
        dress.clip = sounds::MakeOutfitChange();

        // The companion: a small frog that joins the waves and jumps.
        auto& frog = scene.CreateObject("Frog");
        frog.transform().localPosition = {1.0f, -1.05f, 0.2f};
        auto& frogBody = frog.AddComponent<engine::MeshRenderer>();
        frogBody.mesh = engine::MakeSphere(0.24f);
        frogBody.material.color = {0.45f, 0.80f, 0.40f, 1.0f};
        for (float side : {-1.0f, 1.0f}) {
            auto& eye = scene.CreateObject("FrogEye", &frog);
            eye.transform().localPosition = {0.1f * side, 0.19f, 0.13f};
            auto& eyeRenderer = eye.AddComponent<engine::MeshRenderer>();
            eyeRenderer.mesh = engine::MakeSphere(0.07f, 10, 12);
            eyeRenderer.material.color = {0.97f, 0.97f, 0.97f, 1.0f};
        }
        auto frogGraph = std::make_shared<engine::AnimatorController>();
        engine::AnimatorLayer frogLayer;
        frogLayer.defaultState = "Idle";
        frogLayer.states = {{"Idle", 1.0f}, {"Wave", 0.9f}, {"Jump", 0.9f}};
        frogLayer.transitions = {{"", "Wave", "Wave", {}, {}},
                                 {"", "Jump", "Jump", {}, {}},
                                 {"Wave", "Idle", "", {}, 1.0f},
                                 {"Jump", "Idle", "", {}, 1.0f}};
        frogGraph->layers.push_back(std::move(frogLayer));
        auto& frogAnimator = frog.AddComponent<engine::Animator>();
        frogAnimator.controller = frogGraph;
        frog.AddComponent<FrogAnimationController>();
        auto& frogMotion = frog.AddComponent<FrogMotion>();
        frogMotion.animator = &frogAnimator;
        frogMotion.groundY = frog.transform().localPosition.y;
        talking.character = &pelko;

        if (options.tuningPanel) {
            auto& panel = scene.CreateObject("DebugTalking", &canvasObject);
            auto& panelRect = panel.AddComponent<engine::ui::RectTransform>();
            panelRect.anchorMin = panelRect.anchorMax = {0.5f, 1.0f};
            panelRect.pivot = {0.5f, 1.0f};
            panelRect.sizeDelta = {1000.0f, 520.0f};
            panelRect.anchoredPosition = {0.0f, -30.0f};
            auto& panelImage = panel.AddComponent<engine::ui::Image>();
            panelImage.color = {1.0f, 1.0f, 1.0f, 0.75f};
            auto& debug = panel.AddComponent<DebugTalking>();
            debug.talking = &talking;
            float top = -30.0f;
            // Each row: the threshold's name over its slider, the value and its unit beside.
            auto label = [&](const std::string& name, glm::vec2 at, glm::vec2 size,
                             engine::TextAlignment alignment, float fontSize,
                             const char* text) -> engine::ui::Text& {
                auto& rect =
                    scene.CreateObject(name, &panel).AddComponent<engine::ui::RectTransform>();
                rect.anchorMin = rect.anchorMax = {0.5f, 1.0f};
                rect.pivot = {0.5f, 1.0f};
                rect.sizeDelta = size;
                rect.anchoredPosition = at;
                auto& made = rect.gameObject().AddComponent<engine::ui::Text>();
                made.text = text;
                made.fontSize = fontSize;
                made.alignment = alignment;
                return made;
            };
            auto row = [&](const char* name, const char* title, const char* unit,
                           engine::ui::Slider*& slider, engine::ui::Text*& text, float minimum) {
                label(std::string(name) + "Name", {-170.0f, top - 5.0f}, {560.0f, 44.0f},
                      engine::TextAlignment::Left, 34.0f, title)
                    .color = {0.25f, 0.32f, 0.45f, 1.0f};
                auto& object = scene.CreateObject(name, &panel);
                auto& rect = object.AddComponent<engine::ui::RectTransform>();
                rect.anchorMin = rect.anchorMax = {0.5f, 1.0f};
                rect.pivot = {0.5f, 1.0f};
                rect.sizeDelta = {560.0f, 52.0f};
                rect.anchoredPosition = {-170.0f, top - 55.0f};
                object.AddComponent<engine::ui::Image>().color = {0.85f, 0.88f, 0.95f, 1.0f};
                slider = &object.AddComponent<engine::ui::Slider>();
                slider->minValue = minimum;
                auto& fill = scene.CreateObject(std::string(name) + "Fill", &object)
                                 .AddComponent<engine::ui::RectTransform>();
                auto& fillImage = fill.gameObject().AddComponent<engine::ui::Image>();
                fillImage.color = {0.36f, 0.60f, 0.90f, 1.0f};
                fillImage.raycastTarget = false;
                slider->fillRect = &fill;
                text = &label(std::string(name) + "Text", {230.0f, top - 55.0f}, {200.0f, 52.0f},
                              engine::TextAlignment::Right, 40.0f, "");
                label(std::string(name) + "Unit", {420.0f, top - 55.0f}, {150.0f, 52.0f},
                      engine::TextAlignment::Left, 40.0f, unit);
                top -= 120.0f;
            };
            // Levels are peak powers: the largest squared sample of the newest window.
            row("ThresholdRec", "Start level", "peak\u00b2", debug.SliderThresholdRec,
                debug.TextThresholdRec, 0.0005f);
            row("RetrySecs", "Silence allowance", "s", debug.SliderRetrySecs, debug.TextRetrySecs,
                0.1f);
            row("MinRec", "Shortest phrase", "ms", debug.SliderMinRec, debug.TextMinRec, 100.0f);
            row("RecAudioLevel", "Recording level", "peak\u00b2", debug.SliderRecAudioLevel,
                debug.TextRecAudioLevel, 0.0001f);
        }
        AddTalkingUi(scene, {&canvasObject, &pelko, &cameraObject, options.tuningPanel});
    });
}

}  // namespace pelko
