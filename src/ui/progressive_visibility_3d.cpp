/*
 * Gives the renderer a material of its own, then moves alpha by elapsed time and copies it into
 * that material's colour. Both directions continue from the current alpha, so a fade can be
 * reversed midway.
 */
#include "ui/progressive_visibility_3d.h"

#include "engine/engine.h"
#include "engine/render/mesh_renderer.h"

namespace pelko {

void ProgressiveVisibility3D::Start() {
    meshRenderer = gameObject().GetComponent<engine::MeshRenderer>();
    if (meshRenderer != nullptr && meshRenderer->sharedMaterial) {
        // Copied before the reset, which drops the pointer the material is read through.
        meshRenderer->material = *meshRenderer->sharedMaterial;
        meshRenderer->sharedMaterial.reset();
    }
    alpha = 0.0f;
    WriteAlpha();
}

void ProgressiveVisibility3D::WriteAlpha() {
    if (meshRenderer != nullptr) {
        meshRenderer->material.color.a = alpha;
    }
}

void ProgressiveVisibility3D::Update() {
    if (!animating) {
        return;
    }
    if (showing) {
        alpha += velocity * time().deltaTime();
        if (alpha >= maxAlpha || showInstant) {
            alpha = maxAlpha;
            if (showHide) {
                // animating stays true, so the next update takes the other branch; from 1 at
                // velocity 2 the fade-out lasts about half a second.
                showing = false;  // the fade-out begins next frame
            } else {
                animating = false;
            }
        }
    } else {
        alpha -= velocity * time().deltaTime();
        if (alpha <= 0.0f) {
            alpha = 0.0f;
            animating = false;
            if (setActiveFalseOn0) {
                gameObject().SetActive(false);
            }
        }
    }
    WriteAlpha();
}

}  // namespace pelko
