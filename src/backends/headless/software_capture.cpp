/*
 * Draws a camera's view on the CPU. Render fills a frame of three bytes per pixel with the
 * background, builds the camera's render list, paints its quads in list order so that later ones
 * cover earlier ones, and cuts off the leading rows. PaintQuad maps pixels back into a quad to
 * find their colour, and Blend mixes that into the frame. Draw items of other kinds are skipped.
 */
#include "backends/headless/software_capture.h"

#include <algorithm>
#include <cmath>
#include <glm/mat3x3.hpp>

#include "engine/engine.h"
#include "engine/log.h"
#include "engine/render/camera.h"
#include "engine/render/runtime_texture.h"
#include "engine/ui/ui_system.h"

namespace headless {
namespace {

// Mixes a colour of 0 to 1 over an existing byte: under 100, over 1.0 and alpha 0.5 give 50 +
// 127.5, rounded to 178. The clamp stops colours outside the range from wrapping round in the
// byte.
std::uint8_t Blend(std::uint8_t under, float over, float alpha) {
    const float value = static_cast<float>(under) * (1.0f - alpha) + over * 255.0f * alpha;
    return static_cast<std::uint8_t>(std::clamp(std::lround(value), 0L, 255L));
}

// Goes from target pixels back to the quad rather than forwards, so a rotated or enlarged quad
// leaves no holes. This needs a transform that can be inverted.
void PaintQuad(const engine::QuadItem& quad, engine::PixelImage& target) {
    const glm::mat3 inverse = glm::inverse(quad.transform);
    // Starts inside out, so the first corner replaces both bounds. All four corners are needed
    // because rotation can make any of them the outermost.
    glm::vec2 low{1e9f}, high{-1e9f};
    for (glm::vec2 corner : {quad.min, quad.max, glm::vec2{quad.min.x, quad.max.y},
                             glm::vec2{quad.max.x, quad.min.y}}) {
        const glm::vec3 p = quad.transform * glm::vec3(corner, 1.0f);
        low = glm::min(low, glm::vec2(p));
        high = glm::max(high, glm::vec2(p));
    }
    // Cutting the box to the target keeps the writes below in bounds, and a quad wholly outside
    // gives an empty range. A span from 2.3 to 5.2 covers columns 2 to 5.
    const int x0 = std::max(0, static_cast<int>(std::floor(low.x)));
    const int y0 = std::max(0, static_cast<int>(std::floor(low.y)));
    const int x1 = std::min(target.width, static_cast<int>(std::ceil(high.x)));
    const int y1 = std::min(target.height, static_cast<int>(std::ceil(high.y)));
    const engine::RuntimeTexture* picture = quad.runtimeTexture.get();
    const glm::vec2 size = quad.max - quad.min;
    // An empty quad would cause a division by zero below.
    if (size.x <= 0.0f || size.y <= 0.0f) {
        return;
    }
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            // The added half samples the pixel's centre. A rotated quad does not fill its box, so
            // centres that map outside it are skipped below.
            const glm::vec3 local =
                inverse * glm::vec3(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f, 1);
            const glm::vec2 t = (glm::vec2(local) - quad.min) / size;
            if (t.x < 0.0f || t.x >= 1.0f || t.y < 0.0f || t.y >= 1.0f) {
                continue;
            }
            float rgb[3] = {quad.color.r, quad.color.g, quad.color.b};
            float alpha = quad.color.a;
            // A picture still at version 0 is not read, and the quad is painted in its plain
            // colour.
            if (picture != nullptr && picture->version() > 0) {
                // uv from the picture's top-left corner; the quad's bottom row shows uvMax.y.
                const glm::vec2 uv{quad.uvMin.x + (quad.uvMax.x - quad.uvMin.x) * t.x,
                                   quad.uvMax.y + (quad.uvMin.y - quad.uvMax.y) * t.y};
                const int px =
                    std::clamp(static_cast<int>(uv.x * static_cast<float>(picture->width())), 0,
                               picture->width() - 1);
                // With t.y at 0 and uvMax.y at 1, a picture of 64 rows would give row 64; the
                // clamp makes it 63, the last one.
                const int py =
                    std::clamp(static_cast<int>(uv.y * static_cast<float>(picture->height())), 0,
                               picture->height() - 1);
                const auto at =
                    (static_cast<std::size_t>(py) * static_cast<std::size_t>(picture->width()) +
                     static_cast<std::size_t>(px)) *
                    static_cast<std::size_t>(picture->channels());
                // The picture tints the quad's colour by multiplication. Three bytes are read per
                // pixel, so it needs at least three channels; a fourth scales the alpha.
                for (std::size_t c = 0; c < 3; ++c) {
                    rgb[c] *= static_cast<float>(picture->pixels()[at + c]) / 255.0f;
                }
                if (picture->channels() == 4) {
                    alpha *= static_cast<float>(picture->pixels()[at + 3]) / 255.0f;
                }
            }
            // Pixel (2, 1) of a target 10 wide starts at byte (1 x 10 + 2) x 3 = 36.
            const auto at = (static_cast<std::size_t>(y) * static_cast<std::size_t>(target.width) +
                             static_cast<std::size_t>(x)) *
                            3;
            for (std::size_t c = 0; c < 3; ++c) {
                target.pixels[at + c] = Blend(target.pixels[at + c], rgb[c], alpha);
            }
        }
    }
}

}  // namespace

std::optional<engine::PixelImage> SoftwareCapture::Render(const engine::Camera& camera, int width,
                                                          int height, int fromRow) {
    // Counted before the checks, so failed attempts count too.
    ++renders;
    if (fail || width <= 0 || height <= 0 || fromRow < 0 || fromRow >= height) {
        engine::log::Error("Capture of " + std::to_string(width) + "x" + std::to_string(height) +
                           " from row " + std::to_string(fromRow) + " cannot be made");
        return std::nullopt;
    }
    engine::PixelImage frame{width, height, 3, {}};
    frame.pixels.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 3);
    const engine::Color clear = camera.background;
    // At alpha 1 Blend simply turns a float into a byte: 0.5 becomes 128.
    for (std::size_t i = 0; i < frame.pixels.size(); i += 3) {
        frame.pixels[i] = Blend(0, clear.r, 1.0f);
        frame.pixels[i + 1] = Blend(0, clear.g, 1.0f);
        frame.pixels[i + 2] = Blend(0, clear.b, 1.0f);
    }
    const engine::RenderList list =
        engine::ui::BuildCameraRenderList(camera.engine(), clear, camera.cullingMask);
    for (const engine::DrawItem& item : list.items) {
        if (const auto* quad = std::get_if<engine::QuadItem>(&item)) {
            PaintQuad(*quad, frame);
        }
    }
    engine::PixelImage out{width, height - fromRow, 3, {}};
    // The full height is painted first, so fromRow does not affect where things land. For 100x80
    // from row 20, 6000 bytes are skipped and 60 rows remain.
    const auto skip = static_cast<std::size_t>(fromRow) * static_cast<std::size_t>(width) * 3;
    out.pixels.assign(frame.pixels.begin() + static_cast<std::ptrdiff_t>(skip), frame.pixels.end());
    return out;
}

}  // namespace headless
