// An offscreen render target of a given size: 8-bit RGBA colour and a 32-bit depth buffer.
// While bound, the renderer draws into it and reads back from it.
#pragma once

namespace desktop {

class GlRenderTarget {
  public:
    GlRenderTarget(int width, int height);
    ~GlRenderTarget();
    GlRenderTarget(const GlRenderTarget&) = delete;
    GlRenderTarget& operator=(const GlRenderTarget&) = delete;

    [[nodiscard]] bool complete() const { return complete_; }
    [[nodiscard]] int width() const { return width_; }
    [[nodiscard]] int height() const { return height_; }
    // The colour texture, to show the target's picture on something else.
    [[nodiscard]] unsigned texture() const { return colour_; }

    void Bind() const;
    // Back to the window's framebuffer.
    static void Unbind();

  private:
    int width_;
    int height_;
    unsigned framebuffer_ = 0;
    unsigned colour_ = 0;
    unsigned depth_ = 0;
    bool complete_ = false;
};

}  // namespace desktop
