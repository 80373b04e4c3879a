#include "scenes/music/music_character.h"

#include <filesystem>
#include <memory>

#include "engine/animation/animator.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/model/gltf_loader.h"
#include "engine/model/model_instance.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/scene.h"
#include "music/activa_notas.h"
#include "platform/device.h"
#include "platform/services.h"
#include "scenes/talking/pelko_motion.h"
#include "scenes/talking/talking_scene.h"

namespace pelko {
namespace {

constexpr float kCameraDistance = 11.4f;
// The figure is modelled a metre tall, standing on its origin; the music scenes' view is laid
// out for a figure about 2.5 units tall centred on the origin.
constexpr float kFigureScale = 2.4f;
constexpr float kFigureFeet = -1.25f;

// The main scene's graph with the waltz: "Vals" from anywhere, the figure's waltz clip on a
// loop that throws the notes at the start of each pass, and "Idle" from anywhere to stop.
std::shared_ptr<engine::AnimatorController> MakeMusicAnimatorController() {
    auto graph = MakePelkoAnimatorController();
    engine::AnimatorLayer& base = graph->layers.front();
    base.states.push_back({"Vals", 4.0f, {{0.0f, "ActivarNotas"}}, "Vals", 1.0f, true});
    base.transitions.insert(base.transitions.begin(), {"", "Vals", "Vals", {}, {}, 0.3f});
    base.transitions.insert(base.transitions.begin(), {"", "Idle", "Idle", {}, {}, 0.3f});
    return graph;
}

}  // namespace

MusicCharacter BuildMusicCharacter(engine::Scene& scene, float cameraY) {
    auto& cameraObject = scene.CreateObject("Main Camera");
    auto& camera = cameraObject.AddComponent<engine::Camera>();
    camera.background = {0.99f, 0.95f, 0.88f, 1.0f};
    camera.minimumHorizontalFieldOfView = 25.0f;
    // The figure stays at the origin; the camera moves instead. From this far the figure is
    // about a third of a portrait screen high.
    cameraObject.transform().localPosition = {0.0f, cameraY, kCameraDistance};

    auto& pelko = scene.CreateObject("Pelko");
    pelko.transform().localPosition = {0.0f, kFigureFeet, 0.0f};
    pelko.transform().localScale = glm::vec3(kFigureScale);
    auto& animator = pelko.AddComponent<engine::Animator>();
    animator.controller = MakeMusicAnimatorController();
    animator.onStateEntered = [](int layer, const std::string& state) {
        if (layer == 0) {
            engine::log::Info("Pelko: " + state);
        }
    };
    auto& figure = pelko.AddComponent<engine::ModelInstance>();
    figure.model =
        engine::LoadModelCached(std::filesystem::path(platform::DeviceInfo().streamingDataPath()) /
                                "Characters" / "pelko.glb");
    figure.Instantiate();
    // The figure's pacifier is for sleeping, never for dancing.
    if (engine::GameObject* pacifier = figure.Node("Pacifier")) {
        if (auto* renderer = pacifier->GetComponent<engine::MeshRenderer>()) {
            renderer->SetEnabled(false);
        }
    }
    // Blinking, as in the main scene.
    auto& motion = pelko.AddComponent<PelkoMotion>();
    motion.animator = &animator;
    motion.model = &figure;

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
