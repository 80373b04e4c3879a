// Conversions between the three distance units the screens mix: device pixels of the app's
// screen (height H), interface units of a canvas (height C) and scene units of the main
// camera (orthographic size S, so the screen spans 2S). H, C, S and the dpi are read at the
// moment of each call, in single precision. Also the banner size rules. One instance for the
// whole run.
#pragma once

#include <cstdint>
#include <memory>

namespace engine {
class Engine;
namespace ui {
class Canvas;
}
}  // namespace engine

namespace pelko {

class TalkingUtils {
  public:
    static TalkingUtils& Manager();

    // Offsets, in interface units, for the top and bottom edges of notched screens.
    float IPhoneXdistance = -80.0f;
    float IPhoneXdistanceBottom = -60.0f;
    // No supported device has a notch that needs the offsets.
    [[nodiscard]] bool IsIPhoneX() const { return false; }

    // H from the canvas's screen, C from its rectangle.
    [[nodiscard]] float DistanceFromPixelsToUi(const engine::ui::Canvas& canvas,
                                               float distance) const;
    [[nodiscard]] float DistanceFromUiToPixels(const engine::ui::Canvas& canvas,
                                               float distance) const;
    // H from the engine's screen, S from its main camera.
    [[nodiscard]] float DistanceFromPixelsToScene(engine::Engine& engine, float distance) const;
    [[nodiscard]] float DistanceFromSceneToPixels(engine::Engine& engine, float distance) const;
    [[nodiscard]] float DistanceFromSceneToUi(const engine::ui::Canvas& canvas,
                                              float distance) const;
    [[nodiscard]] float DistanceFromUiToScene(const engine::ui::Canvas& canvas,
                                              float distance) const;

    // `size` density-independent pixels at the device's dpi, whole pixels per dp.
    [[nodiscard]] int32_t BannerSizeToPixels(int32_t size) const;
    // The smart banner's height in pixels for a screen `screenHeight` pixels high at the
    // device's dpi.
    [[nodiscard]] int32_t SmartBannerSizeToPixels(float screenHeight) const;
    // The smart-banner rule itself: 32 dp on screens up to 400 dp high, 50 dp up to 720 dp,
    // 90 dp above, in pixels rounded half to even.
    [[nodiscard]] static int32_t SmartBannerHeightInPixels(float screenHeight, float dpi);

  private:
    friend void ResetProcessObjects();
    TalkingUtils() = default;
    static std::unique_ptr<TalkingUtils>& Instance();
};

}  // namespace pelko
