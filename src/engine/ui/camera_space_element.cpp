/*
 * Projects a world position through the camera to screen pixels, then writes it into the element's
 * RectTransform in canvas units. Place redoes this from scratch on each call, overwriting the
 * anchors, pivot, position and size.
 */
#include "engine/ui/camera_space_element.h"

#include <glm/mat4x4.hpp>

#include "engine/engine.h"
#include "engine/render/camera.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"

namespace engine::ui {

glm::vec3 ScreenToWorldPoint(const Camera& camera, glm::vec2 screenPoint, glm::vec2 screenSize) {
    const Ray ray = camera.ScreenPointToRay(screenPoint, screenSize);
    return {ray.origin.x, ray.origin.y, 0.0f};
}

float CameraSpaceElement::WorldUnitsPerPixel() const {
    const float height = static_cast<float>(input().screenHeight());
    if (camera == nullptr || height <= 0.0f) {
        return 0.0f;
    }
    // orthographicSize is half the view's height: a size of 5 on a screen 1000 pixels high gives
    // 0.01 units per pixel.
    return 2.0f * camera->orthographicSize / height;
}

void CameraSpaceElement::Place() {
    auto* rect = gameObject().GetComponent<RectTransform>();
    const Canvas* canvas = gameObject().GetComponentInParent<Canvas>();
    const float perPixel = WorldUnitsPerPixel();
    // A positive perPixel also guarantees a camera and a non-zero screen height for the code
    // below.
    if (rect == nullptr || canvas == nullptr || perPixel <= 0.0f ||
        canvas->scaleFactor() <= 0.0f) {
        return;
    }
    const glm::vec2 screen{static_cast<float>(input().screenWidth()),
                           static_cast<float>(input().screenHeight())};
    const float aspect = screen.x / screen.y;
    const glm::vec4 clip = camera->ProjectionMatrix(aspect) * camera->ViewMatrix() *
                           glm::vec4(transform().localPosition, 1.0f);
    const glm::vec2 ndc = clip.w != 0.0f ? glm::vec2(clip) / clip.w : glm::vec2(clip);
    // Maps -1..1 to the screen, so 0 lands on pixel 540 of 1080.
    const glm::vec2 pixels = (ndc + 1.0f) * 0.5f * screen;
    rect->anchorMin = rect->anchorMax = {0.0f, 0.0f};
    rect->pivot = {0.5f, 0.5f};
    rect->anchoredPosition = pixels / canvas->scaleFactor();
    // At 0.01 units per pixel and a scale factor of 2, a worldSize of 2 becomes 200 pixels, or 100
    // canvas units.
    rect->sizeDelta = worldSize / perPixel / canvas->scaleFactor();
}

}  // namespace engine::ui
