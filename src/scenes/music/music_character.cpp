#include "scenes/music/music_character.h"

#include <memory>

#include "engine/animation/animator.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/render/camera.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/scene.h"
#include "music/activa_notas.h"
#include "scenes/music/dance_motion.h"
#include "scenes/talking/pelko_motion.h"
#include "scenes/talking/talking_scene.h"
#include "ui/portrait_camera_fit.h"

namespace pelko {
namespace {

constexpr float kCameraDistance = 11.4f;

// The main scene's graph with the waltz: "Vals" from anywhere, looping a bar at a time and
// throwing the notes at the start of each bar, and "Idle" from anywhere to stop.
std::shared_ptr<engine::AnimatorController> MakeMusicAnimatorController() {
    auto graph = MakePelkoAnimatorController();
    engine::AnimatorLayer& base = graph->layers.front();
    base.states.push_back({"Vals", 1.05f, {{0.02f, "ActivarNotas"}}});
    base.transitions.insert(base.transitions.begin(), {"", "Vals", "Vals", {}, {}});
    base.transitions.insert(base.transitions.begin(), {"", "Idle", "Idle", {}, {}});
    return graph;
}

engine::MeshRenderer& Part(engine::GameObject& part, std::shared_ptr<const engine::Mesh> mesh,
                           engine::Color colour) {
    auto& renderer = part.AddComponent<engine::MeshRenderer>();
    renderer.mesh = std::move(mesh);
    renderer.material.color = colour;
    return renderer;
}

}  // namespace

MusicCharacter BuildMusicCharacter(engine::Scene& scene, float cameraY) {
    auto& cameraObject = scene.CreateObject("Main Camera");
    auto& camera = cameraObject.AddComponent<engine::Camera>();
    camera.background = {0.99f, 0.95f, 0.88f, 1.0f};
    // The figure stays at the origin (its motion places it there); the camera moves instead.
    // From this far the figure is about a third of a portrait screen high.
    cameraObject.transform().localPosition = {0.0f, cameraY, kCameraDistance};
    cameraObject.AddComponent<PortraitCameraFit>();

    auto& pelko = scene.CreateObject("Pelko");
    auto& body = scene.CreateObject("Body", &pelko);
    Part(body, engine::MakeCapsule(0.5f, 1.3f), {0.55f, 0.72f, 0.95f, 1.0f});
    auto limb = [&](const char* name, glm::vec3 at, float radius,
                    float length) -> engine::GameObject& {
        auto& part = scene.CreateObject(name, &pelko);
        part.transform().localPosition = at;
        Part(part, engine::MakeCapsule(radius, length, 12, 16), {0.50f, 0.66f, 0.90f, 1.0f});
        return part;
    };
    auto& leftArm = limb("LeftArm", {-0.62f, 0.25f, 0.0f}, 0.14f, 0.8f);
    auto& rightArm = limb("RightArm", {0.62f, 0.25f, 0.0f}, 0.14f, 0.8f);
    auto& legs = scene.CreateObject("Legs", &pelko);
    legs.transform().localPosition = {0.0f, -0.95f, 0.0f};
    for (float side : {-1.0f, 1.0f}) {
        auto& leg = scene.CreateObject(side < 0 ? "LeftLeg" : "RightLeg", &legs);
        leg.transform().localPosition = {0.22f * side, 0.0f, 0.0f};
        Part(leg, engine::MakeCapsule(0.16f, 0.6f, 12, 16), {0.42f, 0.56f, 0.82f, 1.0f});
    }
    auto& head = scene.CreateObject("Head", &pelko);
    auto& headRenderer = Part(head, engine::MakeSphere(0.55f), {0.98f, 0.80f, 0.55f, 1.0f});
    for (float side : {-1.0f, 1.0f}) {
        auto& eye = scene.CreateObject(side < 0 ? "LeftEye" : "RightEye", &head);
        Part(eye, engine::MakeSphere(0.08f, 12, 16), {0.12f, 0.12f, 0.18f, 1.0f});
        eye.transform().localPosition = {0.2f * side, 0.1f, 0.48f};
    }
    auto& mouth = scene.CreateObject("Mouth", &head);
    Part(mouth, engine::MakeSphere(0.1f, 12, 16), {0.55f, 0.16f, 0.22f, 1.0f});
    mouth.transform().localPosition = {0.0f, -0.17f, 0.5f};

    auto& animator = pelko.AddComponent<engine::Animator>();
    animator.controller = MakeMusicAnimatorController();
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
    auto& dance = pelko.AddComponent<DanceMotion>();
    dance.animator = &animator;
    dance.leftArm = &leftArm;
    dance.rightArm = &rightArm;
    dance.head = &head;

    // The notes: golden stars that float up from behind the shoulders while the music plays.
    auto& notesObject = scene.CreateObject("Particle_Music");
    notesObject.transform().localPosition = {0.0f, 0.9f, -0.2f};
    auto& notes = notesObject.AddComponent<engine::ParticleSystem>();
    notes.shape = engine::ParticleSystem::Shape::Star;
    notes.burst = 3;
    notes.rateOverTime = 4.0f;
    notes.lifetime = 2.2f;
    notes.speed = 1.1f;
    notes.size = 0.2f;
    notes.spin = 0.4f;
    notes.gravity = {0.0f, 0.35f, 0.0f};  // they rise and drift
    notes.color = {1.0f, 0.78f, 0.25f, 1.0f};
    auto& hook = pelko.AddComponent<Activa_Notas>();
    hook.Particle_Music = &notes;
    animator.AddEventHandler("ActivarNotas", [trigger = &hook] { trigger->ActivarNotas(); });
    return {&pelko, &animator, &notes};
}

}  // namespace pelko
