// An offscreen render target of a given size, drawn with 4x multisampling: multisampled
// 8-bit RGBA colour and 32-bit depth while bound, resolved into a plain colour texture by
// Resolve(). While bound, the renderer draws into it and reads back from it (ReadPixels
// resolves what it reads).
#pragma once

namespace desktop {

class GlRenderTarget {
  public:
    GlRenderTarget(int width, int height, int samples = 4);
    ~GlRenderTarget();
    GlRenderTarget(const GlRenderTarget&) = delete;
    GlRenderTarget& operator=(const GlRenderTarget&) = delete;

    [[nodiscard]] bool complete() const { return complete_; }
    [[nodiscard]] int width() const { return width_; }
    [[nodiscard]] int height() const { return height_; }
    [[nodiscard]] int samples() const { return samples_; }
    // The colour texture, to show the target's picture on something else; up to date after
    // Resolve().
    [[nodiscard]] unsigned texture() const { return colour_; }

    void Bind() const;
    // Copies the multisampled picture into texture().
    void Resolve() const;
    // Back to the window's framebuffer.
    static void Unbind();

  private:
    int width_;
    int height_;
    int samples_ = 0;
    unsigned framebuffer_ = 0;  // the one drawn into
    unsigned resolveFramebuffer_ = 0;
    unsigned colour_ = 0;
    unsigned multisampleColour_ = 0;
    unsigned depth_ = 0;
    bool complete_ = false;
};

}  // namespace desktop
