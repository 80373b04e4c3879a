/*
 * Keeps the camera's field of view from Awake as a base and works from that base on every update,
 * so the widening follows changes of screen size and never builds up.
 */
#include "ui/portrait_camera_fit.h"

#include <cmath>
#include <glm/trigonometric.hpp>

#include "engine/engine.h"
#include "engine/render/camera.h"

namespace pelko {

void PortraitCameraFit::Awake() {
    camera_ = gameObject().GetComponent<engine::Camera>();
    if (camera_ != nullptr) {
        baseFieldOfView_ = camera_->fieldOfView;
    }
    Update();
}

void PortraitCameraFit::Update() {
    if (camera_ == nullptr || input().screenHeight() <= 0) {
        return;
    }
    const float aspect =
        static_cast<float>(input().screenWidth()) / static_cast<float>(input().screenHeight());
    if (aspect >= portraitAspect) {
        camera_->fieldOfView = baseFieldOfView_;
        return;
    }
    // With a base of 60 degrees and an aspect of 0.5, the half-angle tangent 0.577 grows by 1.125
    // to 0.650, giving about 66 degrees.
    const float halfTan = std::tan(glm::radians(baseFieldOfView_) * 0.5f) * portraitAspect / aspect;
    camera_->fieldOfView = glm::degrees(2.0f * std::atan(halfTan));
}

}  // namespace pelko
