#include "scenes/talking/talking_scene.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <glm/gtc/quaternion.hpp>
#include <map>
#include <vector>

#include "core/analytics_initializer.h"
#include "engine/animation/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/voice_changer.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/model/gltf_loader.h"
#include "engine/model/model_instance.h"
#include "engine/physics/box_collider.h"
#include "engine/render/camera.h"
#include "engine/render/contact_shadow.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/render/skinned_mesh_renderer.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_system.h"
#include "platform/device.h"
#include "platform/services.h"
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

// The playroom behind the characters: the modelled set when it can be read, else a floor, a
// wall and a window made by code so the scene still has a place.
void BuildPlayroom(engine::Scene& scene, const std::shared_ptr<const engine::Model>& model) {
    auto& room = scene.CreateObject("Playroom");
    if (model) {
        auto& set = room.AddComponent<engine::ModelInstance>();
        set.model = model;
        set.Instantiate();
        for (engine::SkinnedMeshRenderer* renderer : set.renderers()) {
            renderer->still = true;
        }
        return;
    }
    auto part = [&scene, &room](const char* name, std::shared_ptr<engine::Mesh> mesh, glm::vec3 at,
                                engine::Color colour) {
        auto& object = scene.CreateObject(name, &room);
        object.transform().localPosition = at;
        auto& renderer = object.AddComponent<engine::MeshRenderer>();
        renderer.mesh = std::move(mesh);
        renderer.material.color = colour;
        renderer.still = true;
    };
    part("Floor", engine::MakeFloorQuad(12.0f), {0.0f, 0.0f, 2.0f}, {0.86f, 0.72f, 0.58f, 1.0f});
    part("Wall", engine::MakeBox({12.0f, 6.0f, 0.2f}), {0.0f, 3.0f, -1.6f},
         {0.97f, 0.86f, 0.80f, 1.0f});
    part("Window", engine::MakeBox({0.9f, 0.8f, 0.04f}), {-0.55f, 1.45f, -1.49f},
         {0.72f, 0.87f, 0.98f, 1.0f});
    part("Ball", engine::MakeSphere(0.12f), {-0.75f, 0.12f, -0.5f}, {0.98f, 0.56f, 0.54f, 1.0f});
    part("Block", engine::MakeBox({0.2f, 0.2f, 0.2f}), {0.85f, 0.1f, -0.7f},
         {0.62f, 0.80f, 0.96f, 1.0f});
}

// The frog companion with its own animator ("Idle", "Wave", "Jump") that joins in through
// FrogAnimationController: the modelled frog playing its clips when it can be read, else a
// small frog made of spheres that hops.
void BuildFrog(engine::Scene& scene, const std::shared_ptr<const engine::Model>& model) {
    auto& frog = scene.CreateObject("Frog");
    frog.transform().localPosition = {0.62f, 0.0f, 0.12f};
    frog.transform().localRotation = glm::angleAxis(glm::radians(-18.0f), glm::vec3(0, 1, 0));
    auto graph = std::make_shared<engine::AnimatorController>();
    engine::AnimatorLayer layer;
    layer.defaultState = "Idle";
    layer.states = {{"Idle", 1.0f, {}, "Idle", 1.0f, true},
                    {"Wave", 0.9f, {}, "Wave", 1.0f, false},
                    {"Jump", 0.9f, {}, "Jump", 1.0f, false}};
    layer.transitions = {{"", "Wave", "Wave", {}, {}, 0.15f},
                         {"", "Jump", "Jump", {}, {}, 0.15f},
                         {"Wave", "Idle", "", {}, 1.0f, 0.2f},
                         {"Jump", "Idle", "", {}, 1.0f, 0.2f}};
    graph->layers.push_back(std::move(layer));
    auto& frogAnimator = frog.AddComponent<engine::Animator>();
    frogAnimator.controller = graph;
    frog.AddComponent<FrogAnimationController>();
    auto& shadow = scene.CreateObject("FrogShadow").AddComponent<engine::ContactShadow>();
    shadow.radius = 0.24f;
    shadow.opacity = 0.45f;
    if (model) {
        auto& instance = frog.AddComponent<engine::ModelInstance>();
        instance.model = model;
        instance.Instantiate();
        engine::GameObject* root = instance.Node("Root");
        shadow.target = root != nullptr ? root->handle() : frog.handle();
        frog.AddComponent<FrogMotion>().model = &instance;
        return;
    }
    shadow.target = frog.handle();
    auto sphere = [&scene](engine::GameObject& parent, const char* name, float radius, glm::vec3 at,
                           engine::Color colour) {
        auto& object = scene.CreateObject(name, &parent);
        object.transform().localPosition = at;
        auto& renderer = object.AddComponent<engine::MeshRenderer>();
        renderer.mesh = engine::MakeSphere(radius, 16, 24);
        renderer.material.color = colour;
    };
    sphere(frog, "FrogBody", 0.11f, {0.0f, 0.1f, 0.0f}, {0.45f, 0.80f, 0.40f, 1.0f});
    for (float side : {-1.0f, 1.0f}) {
        sphere(frog, "FrogEye", 0.035f, {0.045f * side, 0.19f, 0.06f}, {0.97f, 0.97f, 0.97f, 1.0f});
    }
    auto& hop = frog.AddComponent<FrogMotion>();
    hop.animator = &frogAnimator;
    hop.groundY = 0.0f;
}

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
    // Each state plays the figure's clip of its name; the resting states loop. Every change
    // of state cross-fades, quickly into a reaction, a little longer into rest.
    const std::vector<std::string> looping = {"Idle", "Idle_clasic", "Listen_Stay", "Talking",
                                              "Sleep_Loop"};
    for (engine::AnimatorState& state : base.states) {
        state.clip = state.name;
        state.loop = std::find(looping.begin(), looping.end(), state.name) != looping.end();
    }
    for (engine::AnimatorTransition& transition : base.transitions) {
        transition.duration = transition.exitTime ? 0.25f : 0.15f;
    }
    graph->layers.push_back(std::move(base));
    return graph;
}

void RegisterTalkingScene(engine::SceneManager& scenes, TalkingSceneOptions options) {
    scenes.Register(kTalkingScene, [options](engine::Scene& scene) {
        engine::Engine& engine = scene.engine();
        engine::AudioMixer& mixer = engine.audio();
        scene.CreateObject("Analytics").AddComponent<AnalyticsInitializer>();

        // The view: a camera on the playroom, the character, its shadow and a caption.
        auto& cameraObject = scene.CreateObject("Main Camera");
        auto& camera = cameraObject.AddComponent<engine::Camera>();
        camera.background = {0.93f, 0.89f, 0.84f, 1.0f};
        // From the front at a child's eye height, a little to the right so the frog and the
        // window both stay in the picture.
        camera.fieldOfView = 40.0f;
        camera.minimumHorizontalFieldOfView = 25.0f;
        camera.nearClip = 0.1f;
        camera.farClip = 30.0f;
        cameraObject.transform().localPosition = {0.2f, 0.9f, 3.6f};
        cameraObject.transform().localRotation =
            glm::angleAxis(std::atan2(-0.32f, 3.6f), glm::vec3(1.0f, 0.0f, 0.0f));
        const std::filesystem::path characters =
            std::filesystem::path(platform::DeviceInfo().streamingDataPath()) / "Characters";
        BuildPlayroom(scene, engine::LoadModelCached(characters / "playroom.glb"));
        auto& pelko = scene.CreateObject("Pelko");
        auto& animator = pelko.AddComponent<engine::Animator>();
        animator.controller = MakePelkoAnimatorController();
        animator.onStateEntered = [](int layer, const std::string& state) {
            if (layer == 0) {
                engine::log::Info("Pelko: " + state);
            }
        };
        auto& figure = pelko.AddComponent<engine::ModelInstance>();
        figure.model = engine::LoadModelCached(characters / "pelko.glb");
        figure.Instantiate();
        auto& pelkoShadow = scene.CreateObject("PelkoShadow").AddComponent<engine::ContactShadow>();
        pelkoShadow.target =
            figure.Node("Root") != nullptr ? figure.Node("Root")->handle() : pelko.handle();
        pelkoShadow.radius = 0.42f;
        pelkoShadow.opacity = 0.5f;
        // Parts the scene hangs things on: a bone of the figure, or the figure itself when
        // its model could not be read.
        auto bone = [&figure, &pelko](const char* name) -> engine::GameObject& {
            engine::GameObject* found = figure.Node(name);
            return found != nullptr ? *found : pelko;
        };
        engine::GameObject& head = bone("Head");
        engine::GameObject& root = bone("Root");

        // The play area is portrait, so the canvas keeps its width and grows taller on tall
        // screens (the camera keeps its horizontal view there).
        auto& canvasObject = scene.CreateObject("Canvas");
        canvasObject.AddComponent<engine::ui::Canvas>().matchWidthOrHeight = 0.0f;
        canvasObject.AddComponent<engine::ui::EventSystem>();
        // The caption sits in the band above the characters' heads, clear of them on any
        // screen shape (the camera keeps the figures in the middle of the height); the tuning
        // panel takes that band, and then the caption goes between the arrows.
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
        caption.color = {0.32f, 0.22f, 0.40f, 1.0f};

        auto& motion = pelko.AddComponent<PelkoMotion>();
        motion.animator = &animator;
        motion.model = &figure;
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

        // Touch and sleep reactions: five hit areas riding on the figure's bones (so they
        // follow its motion), two reactions each. Each zone is an object of its own at the
        // middle of its part, in the bone's space (a bone runs along its own y axis).
        auto& reactions = scene.CreateObject("AnimationConfig").AddComponent<AnimationConfig>();
        auto hitArea = [&scene](engine::GameObject& part, const char* name, glm::vec3 centre,
                                glm::vec3 size) {
            auto& object = scene.CreateObject(name, &part);
            object.transform().localPosition = centre;
            auto& collider = object.AddComponent<engine::BoxCollider>();
            collider.size = size;
            return &collider;
        };
        reactions.colliderHead =
            hitArea(head, "HeadZone", {0.0f, 0.27f, 0.04f}, {0.62f, 0.56f, 0.5f});
        reactions.colliderBody =
            hitArea(bone("Body"), "BodyZone", {0.0f, 0.13f, 0.02f}, {0.32f, 0.3f, 0.4f});
        reactions.colliderLeftArm =
            hitArea(bone("Arm_L"), "LeftArmZone", {0.0f, 0.14f, 0.0f}, {0.2f, 0.34f, 0.22f});
        reactions.colliderRightArm =
            hitArea(bone("Arm_R"), "RightArmZone", {0.0f, 0.14f, 0.0f}, {0.2f, 0.34f, 0.22f});
        reactions.colliderLegs =
            hitArea(root, "LegsZone", {0.0f, 0.09f, 0.03f}, {0.44f, 0.18f, 0.36f});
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

        // Outfits: the figure's outfit material is replaced by one shared material, dressed
        // from the saved choice; two arrow buttons change it with a sparkle of stars and a
        // little sound.
        auto outfit = std::make_shared<engine::Material>();
        outfit->color = {1.0f, 1.0f, 1.0f, 1.0f};
        outfit->emission = {0.12f, 0.12f, 0.12f, 1.0f};
        for (engine::SkinnedMeshRenderer* renderer : figure.renderers()) {
            renderer->materialOverrides["Pelko_Outfit"] = outfit;
        }
        const std::vector<std::string> outfits = {"Outfits/outfit_0.png", "Outfits/outfit_1.png",
                                                  "Outfits/outfit_2.png", "Outfits/outfit_3.png"};
        auto& dressInit = pelko.AddComponent<DressInit>();
        dressInit.dressMaterial = outfit;
        dressInit.textures = outfits;
        auto& stars = scene.CreateObject("Stars", &head).AddComponent<engine::ParticleSystem>();
        stars.shape = engine::ParticleSystem::Shape::Star;
        stars.size = 0.045f;
        stars.speed = 0.9f;
        stars.gravity = {0.0f, -1.2f, 0.0f};
        stars.burst = 18;
        stars.spin = 0.8f;
        stars.transform().localPosition = {0.0f, 0.5f, 0.0f};
        auto& dust = scene.CreateObject("Dust", &root).AddComponent<engine::ParticleSystem>();
        dust.transform().localPosition = {0.0f, 0.02f, 0.12f};
        dust.shape = engine::ParticleSystem::Shape::Puff;
        dust.color = {0.80f, 0.70f, 0.58f, 1.0f};
        dust.size = 0.05f;
        dust.burst = 14;
        dust.speed = 0.4f;
        dust.lifetime = 0.7f;
        dust.gravity = {0.0f, 0.15f, 0.0f};  // dust drifts up a little and hangs
        // The character's motions fire the particle hooks from their animation events.
        auto& particleHooks = pelko.AddComponent<Activa_Particulas>();
        particleHooks.Particle_Stars = &stars;
        particleHooks.Particle_Polvo = &dust;
        animator.AddEventHandler("ActivarStar", [hooks = &particleHooks] { hooks->ActivarStar(); });
        animator.AddEventHandler("ActivarSalto",
                                 [hooks = &particleHooks] { hooks->ActivarSalto(); });
        auto& pacifierHooks = pelko.AddComponent<Pacifier_Fix>();
        // The figure's own pacifier, hidden until it nods off.
        if (engine::GameObject* pacifier = figure.Node("Pacifier")) {
            pacifierHooks.pacifier = pacifier->GetComponent<engine::MeshRenderer>();
            if (pacifierHooks.pacifier != nullptr) {
                pacifierHooks.pacifier->SetEnabled(false);
            }
        }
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

        // The companion: a small frog beside it that joins the waves and jumps.
        BuildFrog(scene, engine::LoadModelCached(characters / "frog.glb"));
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
