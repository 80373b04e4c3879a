/*
 * Draws a camera's picture offscreen and returns part of it as pixels. The render list takes the
 * canvases and the background first, then the camera's view with the aspect ratio of the requested
 * size rather than the window's. Each return after the target is made rebinds the caller's
 * framebuffer.
 */
#include "backends/sdl/gl_capture.h"

#include <epoxy/gl.h>

#include "backends/sdl/gl_render_target.h"
#include "backends/sdl/gl_renderer.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/render/camera.h"
#include "engine/render/scene_view.h"
#include "engine/ui/ui_system.h"

namespace desktop {

std::optional<engine::PixelImage> GlCapture::Render(const engine::Camera& camera, int width,
                                                    int height, int fromRow) {
    if (width <= 0 || height <= 0 || fromRow < 0 || fromRow >= height) {
        engine::log::Error("Capture: no picture of " + std::to_string(width) + "x" +
                           std::to_string(height) + " above row " + std::to_string(fromRow));
        return std::nullopt;
    }
    GLint previous = 0;
    // Read before the target exists, because its constructor leaves framebuffer 0 bound.
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
    GlRenderTarget target(width, height);
    if (!target.complete()) {
        engine::log::Error("Capture: the offscreen target cannot be made");
        glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
        return std::nullopt;
    }
    target.Bind();
    engine::RenderList list =
        engine::ui::BuildCameraRenderList(camera.engine(), camera.background, camera.cullingMask);
    engine::AddCameraView(camera.engine(), camera,
                          static_cast<float>(width) / static_cast<float>(height), list);
    renderer_.Draw(list, width, height);
    // The whole height is drawn but only part is read: height 1920 with fromRow 420 gives 1500
    // rows.
    engine::PixelImage image{width, height - fromRow, 3,
                             renderer_.ReadPixels(0, fromRow, width, height - fromRow)};
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
    return image;
}

}  // namespace desktop
