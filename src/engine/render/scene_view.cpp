#include "engine/render/scene_view.h"

#include "engine/engine.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"

namespace engine {

Camera* MainCamera(Engine& engine) {
    Camera* first = nullptr;
    for (Scene* scene : {&engine.scenes().persistent(), &engine.scenes().active()}) {
        for (const auto& object : scene->objects()) {
            if (!object->activeInHierarchy()) {
                continue;
            }
            if (auto* camera = object->GetComponent<Camera>(); camera && camera->enabled()) {
                if (object->name() == "Main Camera") {
                    return camera;
                }
                first = first != nullptr ? first : camera;
            }
        }
    }
    return first;
}

void AddSceneView(Engine& engine, float aspect, RenderList& list) {
    if (Camera* camera = MainCamera(engine)) {
        AddCameraView(engine, *camera, aspect, list);
    }
}

void AddCameraView(Engine& engine, const Camera& camera, float aspect, RenderList& list) {
    list.clear = camera.background;
    list.scene.present = true;
    list.scene.view = camera.ViewMatrix();
    list.scene.projection = camera.ProjectionMatrix(aspect);
    for (Scene* scene : {&engine.scenes().persistent(), &engine.scenes().active()}) {
        for (const auto& object : scene->objects()) {
            const auto* renderer = object->GetComponent<MeshRenderer>();
            if (renderer == nullptr || !renderer->isActiveAndEnabled() || !renderer->mesh) {
                continue;
            }
            const Material& material = renderer->activeMaterial();
            list.scene.meshes.push_back({renderer->mesh, object->transform().LocalToWorld(),
                                         material.color, material.emission,
                                         material.GetTexture("_MainTex"),
                                         material.GetTexture("_EmissionMap")});
        }
    }
    AddParticles(engine, list);
}

}  // namespace engine
