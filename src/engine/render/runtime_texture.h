// A picture made while the app runs (a camera's live frame, a captured photo): 8-bit RGB or
// RGBA, rows from the top as picture files are. The renderer allocates its texture once and
// uploads the pixels again whenever the version changes; a change of size allocates anew.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace engine {

class RuntimeTexture {
  public:
    // Copies `pixels` (`width` * `height` * `channels` bytes, 3 or 4 channels); a buffer of the
    // wrong length or channel count is refused and the texture keeps its picture.
    bool Set(int width, int height, int channels, std::span<const std::uint8_t> pixels);
    // The same without a copy: takes `pixels` and hands back the previous buffer, so a caller
    // that fills frames again and again reuses two buffers.
    bool Swap(int width, int height, int channels, std::vector<std::uint8_t>& pixels);

    [[nodiscard]] int width() const { return width_; }
    [[nodiscard]] int height() const { return height_; }
    [[nodiscard]] int channels() const { return channels_; }
    [[nodiscard]] const std::vector<std::uint8_t>& pixels() const { return pixels_; }
    // Grows with every accepted Set; 0 while the texture has no picture.
    [[nodiscard]] std::uint64_t version() const { return version_; }

  private:
    int width_ = 0;
    int height_ = 0;
    int channels_ = 4;
    std::vector<std::uint8_t> pixels_;
    std::uint64_t version_ = 0;
};

}  // namespace engine
