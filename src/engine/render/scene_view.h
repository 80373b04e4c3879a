// The 3D scene for the render list: the main camera, every active mesh renderer and the
// particles of every playing particle system.
#pragma once

#include "engine/render/render_list.h"

namespace engine {

class Camera;
class Engine;

// The first active camera named "Main Camera", else the first active camera; nullptr if none.
[[nodiscard]] Camera* MainCamera(Engine& engine);
// Fills `list.scene` (and the clear colour) from the main camera; leaves it empty without one.
void AddSceneView(Engine& engine, float aspect, RenderList& list);
// The same for a chosen camera (a capture renders its own camera, not the main one).
void AddCameraView(Engine& engine, const Camera& camera, float aspect, RenderList& list);
// The particles part of AddSceneView: every playing particle system's particles as meshes.
void AddParticles(Engine& engine, RenderList& list);

}  // namespace engine
