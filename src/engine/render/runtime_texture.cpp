/*
 * Keeps a picture's bytes in memory beside a counter that tells readers when they changed. Both
 * ways of storing a picture pass through Fits first, and the size, bytes and version change
 * together only after it accepts, so a refused picture leaves the fields as they were.
 */
#include "engine/render/runtime_texture.h"

#include <algorithm>

#include "engine/log.h"

namespace engine {

namespace {

bool Fits(int width, int height, int channels, std::size_t bytes) {
    const bool shapeOk = width > 0 && height > 0 && (channels == 3 || channels == 4);
    // The sign checks run before the casts, and the product is taken in size_t: 640x480 with 3
    // channels needs exactly 921600 bytes.
    if (!shapeOk || bytes != static_cast<std::size_t>(width) * static_cast<std::size_t>(height) *
                                 static_cast<std::size_t>(channels)) {
        log::Warning("Runtime texture refused a " + std::to_string(width) + "x" +
                     std::to_string(height) + "x" + std::to_string(channels) + " picture of " +
                     std::to_string(bytes) + " bytes");
        return false;
    }
    return true;
}

}  // namespace

bool RuntimeTexture::Swap(int width, int height, int channels, std::vector<std::uint8_t>& pixels) {
    if (!Fits(width, height, channels, pixels.size())) {
        return false;
    }
    width_ = width;
    height_ = height;
    channels_ = channels;
    // The caller gets the previous picture's buffer at its old length, empty after the first
    // accepted call, so it must be sized again before refilling.
    pixels_.swap(pixels);
    ++version_;
    return true;
}

bool RuntimeTexture::Set(int width, int height, int channels,
                         std::span<const std::uint8_t> pixels) {
    if (!Fits(width, height, channels, pixels.size())) {
        return false;
    }
    width_ = width;
    height_ = height;
    channels_ = channels;
    pixels_.resize(pixels.size());
    std::copy(pixels.begin(), pixels.end(), pixels_.begin());
    ++version_;
    return true;
}

}  // namespace engine
