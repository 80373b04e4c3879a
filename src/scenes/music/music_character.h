// The character of the music scenes: the main scene's figure with its waltz added to the
// animation graph ("Vals", back on "Idle") and the music notes that rise around it while it
// dances. Both music scenes build it here.
#pragma once

namespace engine {
class Animator;
class GameObject;
class ParticleSystem;
class Scene;
}  // namespace engine

namespace pelko {

struct MusicCharacter {
    engine::GameObject* root = nullptr;
    engine::Animator* animator = nullptr;
    // Started by the dance's "ActivarNotas" event, stopped by the scene's controller.
    engine::ParticleSystem* notes = nullptr;
};

// The camera, the figure and its notes, in `scene`. The figure stands at the origin and the
// camera looks at it from `cameraY`: the lower the camera, the higher the figure on screen, so
// a scene can leave room for its interface.
MusicCharacter BuildMusicCharacter(engine::Scene& scene, float cameraY);

}  // namespace pelko
