/*
 * Turns the objects of the persistent and active scenes into draw items on a render list, as seen
 * from one camera. The camera fills the view first, then one walk over both scenes adds skinned
 * and plain meshes and sets the contact shadows aside. Those shadows follow once all the meshes
 * are in, and particles and sprites come last. The helpers share nothing but the list, and the
 * order in which they append to it matters.
 */
#include "engine/render/scene_view.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/engine.h"
#include "engine/render/camera.h"
#include "engine/render/contact_shadow.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/skinned_mesh_renderer.h"
#include "engine/render/soft_shadow.h"
#include "engine/render/sprite_renderer.h"

namespace engine {
namespace {

void AddSkinned(const SkinnedMeshRenderer& renderer, RenderList& list) {
    const Model& model = *renderer.model;
    // A negative or too large index means there is nothing to draw; a bad skin index further down
    // only leaves `joints` empty, and the mesh is still added.
    if (renderer.meshIndex < 0 ||
        static_cast<std::size_t>(renderer.meshIndex) >= model.meshes.size()) {
        return;
    }
    std::vector<glm::mat4> joints;
    if (renderer.skin >= 0 && static_cast<std::size_t>(renderer.skin) < model.skins.size()) {
        const ModelSkin& skin = model.skins[static_cast<std::size_t>(renderer.skin)];
        joints.reserve(skin.joints.size());
        for (std::size_t j = 0; j < skin.joints.size(); ++j) {
            // A bone that is gone, or a `bones` list shorter than the skin, gives an identity
            // matrix instead of a skipped entry, so each later matrix keeps its joint's index.
            const GameObject* bone = j < renderer.bones.size() ? renderer.bones[j].Get() : nullptr;
            // Read from right to left: the inverse bind matrix takes a vertex into the joint's
            // space, then the bone's matrix puts it in the world. The node's own world matrix is
            // therefore not part of these products.
            joints.push_back(
                (bone != nullptr ? bone->transform().LocalToWorld() : glm::mat4(1.0f)) *
                skin.inverseBindMatrices[j]);
        }
    }
    const glm::mat4 world = renderer.transform().LocalToWorld();
    std::array<float, 4> weights{};
    // The item has room for four weights: two given weights leave the last two at 0, and a fifth
    // is dropped.
    std::copy_n(renderer.morphWeights.begin(),
                std::min<std::size_t>(4, renderer.morphWeights.size()), weights.begin());
    for (const ModelPrimitive& primitive :
         model.meshes[static_cast<std::size_t>(renderer.meshIndex)].primitives) {
        MeshItem item;
        item.mesh = primitive.mesh;
        item.model = world;
        item.joints = joints;
        item.morphWeights = weights;
        item.still = renderer.still;
        if (primitive.material >= 0) {
            const ModelMaterial& material =
                model.materials[static_cast<std::size_t>(primitive.material)];
            item.color = material.baseColor;
            item.emission = material.emissive;
            item.mainImage = material.baseColorTexture;
            item.emissionImage = material.emissiveTexture;
            item.doubleSided = material.doubleSided;
            // Overrides are found by the model material's name, and a null entry counts as none.
            // The tint multiplies, so a base of 0.5 under an override of 0.5 gives 0.25, while the
            // emission is replaced outright.
            if (auto it = renderer.materialOverrides.find(material.name);
                it != renderer.materialOverrides.end() && it->second) {
                const Material& over = *it->second;
                item.color = {item.color.r * over.color.r, item.color.g * over.color.g,
                              item.color.b * over.color.b, item.color.a * over.color.a};
                item.emission = over.emission;
                item.mainTexture = over.GetTexture("_MainTex");
                item.emissionTexture = over.GetTexture("_EmissionMap");
            }
        }
        list.scene.meshes.push_back(std::move(item));
    }
}

void AddShadow(const ContactShadow& shadow, RenderList& list) {
    // Built on the first call and shared by every later shadow; only the matrix and colour differ
    // between items.
    static const std::shared_ptr<const Mesh> kQuad = MakeFloorQuad(2.0f);
    // Without a live target the shadow follows the object it sits on.
    const GameObject* target = shadow.target.Get();
    const glm::vec3 at =
        target != nullptr ? target->transform().position() : shadow.transform().position();
    // Rising off the floor, the shadow shrinks a little and fades.
    const float lift = std::max(at.y - shadow.floorY - shadow.restingHeight, 0.0f);
    // With floorY 0, restingHeight 1 and a target at y 1.4, lift is 0.4, fade is 0.5 and the
    // radius shrinks to 0.875 of its full value. Lift is clamped at 0, so a target below its
    // resting height keeps the full shadow.
    const float fade = 1.0f / (1.0f + 2.5f * lift);
    const float radius = shadow.radius * (0.75f + 0.25f * fade);
    MeshItem item;
    item.mesh = kQuad;
    // Scaled first, then moved. The small rise keeps the quad out of the floor's own plane, where
    // the two would flicker, and the 0.7 flattens the circle into an ellipse along z.
    item.model = glm::scale(glm::translate(glm::mat4(1.0f), {at.x, shadow.floorY + 0.004f, at.z}),
                            glm::vec3(radius, 1.0f, radius * 0.7f));
    item.color = {0.16f, 0.12f, 0.22f, shadow.opacity * fade};
    item.mainImage = SoftShadowImage();
    item.unlit = true;
    list.scene.meshes.push_back(std::move(item));
}

}  // namespace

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
                // Only a fallback: the search goes on through both scenes, so a "Main Camera" in
                // the active scene still wins over another camera found earlier in the persistent
                // one.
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

// Appends to the meshes already in `list` without clearing them, so a list used again must be
// emptied by its owner.
void AddCameraView(Engine& engine, const Camera& camera, float aspect, RenderList& list) {
    list.clear = camera.background;
    // Must be set before AddSprites runs at the end, which adds nothing while it is false.
    list.scene.present = true;
    list.scene.view = camera.ViewMatrix();
    list.scene.projection = camera.ProjectionMatrix(aspect);
    list.scene.cameraPosition = camera.transform().position();
    std::vector<const ContactShadow*> shadows;
    for (Scene* scene : {&engine.scenes().persistent(), &engine.scenes().active()}) {
        for (const auto& object : scene->objects()) {
            // A skinned renderer claims its object even when it is hidden or has no model. Joining
            // these checks into one condition would let such an object fall through to the plain
            // branch, since a SkinnedMeshRenderer is a MeshRenderer too.
            if (const auto* skinned = object->GetComponent<SkinnedMeshRenderer>()) {
                if (skinned->isActiveAndEnabled() && skinned->model) {
                    AddSkinned(*skinned, list);
                }
            } else if (const auto* renderer = object->GetComponent<MeshRenderer>();
                       renderer != nullptr && renderer->isActiveAndEnabled() && renderer->mesh) {
                const Material& material = renderer->activeMaterial();
                MeshItem item;
                item.mesh = renderer->mesh;
                item.model = object->transform().LocalToWorld();
                item.color = material.color;
                item.emission = material.emission;
                item.mainTexture = material.GetTexture("_MainTex");
                item.emissionTexture = material.GetTexture("_EmissionMap");
                item.still = renderer->still;
                list.scene.meshes.push_back(std::move(item));
            }
            if (const auto* shadow = object->GetComponent<ContactShadow>();
                shadow != nullptr && shadow->isActiveAndEnabled()) {
                shadows.push_back(shadow);
            }
        }
    }
    // Transparent shadows go last so everything behind them is already drawn.
    for (const ContactShadow* shadow : shadows) {
        AddShadow(*shadow, list);
    }
    AddParticles(engine, list);
    AddSprites(engine, list);
}

}  // namespace engine
