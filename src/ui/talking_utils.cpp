/*
 * Converts a distance by dividing it by the screen's height in its own unit and multiplying by the
 * height in the target unit. The heights are read on each call, so a result goes stale when the
 * screen or the camera changes. Banner sizes depend on the device's dpi instead.
 */
#include "ui/talking_utils.h"

#include <algorithm>
#include <cmath>

#include "engine/engine.h"
#include "engine/log.h"
#include "engine/render/camera.h"
#include "engine/render/scene_view.h"
#include "engine/ui/canvas.h"
#include "platform/banner_size.h"
#include "platform/device.h"
#include "platform/services.h"

namespace pelko {
namespace {

float ScreenHeight(const engine::ui::Canvas& canvas) {
    return canvas.screenSize().y;
}

float CanvasHeight(const engine::ui::Canvas& canvas) {
    return canvas.rect().size().y;
}

// 2S, the screen's height in scene units; 0, with a log line, without a main camera.
float SceneHeight(engine::Engine& engine) {
    const engine::Camera* camera = engine::MainCamera(engine);
    if (camera == nullptr) {
        engine::log::Warning("No main camera: scene distances are taken as 0");
        return 0.0f;
    }
    return 2.0f * camera->orthographicSize;
}

float EngineScreenHeight(const engine::Engine& engine) {
    // At least 1, because DistanceFromPixelsToScene divides by it.
    return static_cast<float>(std::max(engine.input().screenHeight(), 1));
}

}  // namespace

std::unique_ptr<TalkingUtils>& TalkingUtils::Instance() {
    // Handed out by reference so that the pointer can be filled or emptied in place; after a
    // reset, Manager() builds a fresh object at its next call.
    static std::unique_ptr<TalkingUtils> instance;
    return instance;
}

TalkingUtils& TalkingUtils::Manager() {
    auto& instance = Instance();
    if (!instance) {
        instance.reset(new TalkingUtils());
    }
    return *instance;
}

float TalkingUtils::DistanceFromPixelsToUi(const engine::ui::Canvas& canvas, float distance) const {
    // On a canvas 1920 units high over a 960-pixel screen, 50 pixels become 1920 / 960 * 50 = 100
    // units.
    return (CanvasHeight(canvas) / ScreenHeight(canvas)) * distance;
}

float TalkingUtils::DistanceFromUiToPixels(const engine::ui::Canvas& canvas, float distance) const {
    return (ScreenHeight(canvas) / CanvasHeight(canvas)) * distance;
}

float TalkingUtils::DistanceFromPixelsToScene(engine::Engine& engine, float distance) const {
    return (SceneHeight(engine) / EngineScreenHeight(engine)) * distance;
}

float TalkingUtils::DistanceFromSceneToPixels(engine::Engine& engine, float distance) const {
    const float sceneHeight = SceneHeight(engine);
    // Without a camera the height is 0 and would be the divisor, so the distance is 0 too.
    return sceneHeight > 0.0f ? (EngineScreenHeight(engine) / sceneHeight) * distance : 0.0f;
}

float TalkingUtils::DistanceFromSceneToUi(const engine::ui::Canvas& canvas, float distance) const {
    const float sceneHeight = SceneHeight(canvas.engine());
    return sceneHeight > 0.0f ? (CanvasHeight(canvas) / sceneHeight) * distance : 0.0f;
}

float TalkingUtils::DistanceFromUiToScene(const engine::ui::Canvas& canvas, float distance) const {
    return (SceneHeight(canvas.engine()) / CanvasHeight(canvas)) * distance;
}

int32_t TalkingUtils::BannerSizeToPixels(int32_t size) const {
    // Halves to even under the default rounding mode.
    const float pixelsPerDp = std::nearbyint(platform::DeviceInfo().dpi() / 160.0f);
    // The ratio is rounded before the product: at 420 dpi 2.625 becomes 3, so 50 dp give 150
    // pixels, while at 400 dpi 2.5 becomes 2 and gives 100.
    return size * static_cast<int32_t>(pixelsPerDp);
}

int32_t TalkingUtils::SmartBannerSizeToPixels(float screenHeight) const {
    return SmartBannerHeightInPixels(screenHeight, platform::DeviceInfo().dpi());
}

int32_t TalkingUtils::SmartBannerHeightInPixels(float screenHeight, float dpi) {
    return platform::SmartBannerHeightInPixels(screenHeight, dpi);
}

}  // namespace pelko
