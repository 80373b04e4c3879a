/*
 * Owns the GL objects for drawing offscreen and later using the picture as a texture. With
 * multisampling there are two framebuffers: one is drawn into, and Resolve copies it to the one
 * backed by the texture. Without it both names are the same framebuffer, and Resolve has nothing
 * to do. A current GL context is needed throughout, the destructor included.
 */
#include "backends/sdl/gl_render_target.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <string>

#include "engine/log.h"

namespace desktop {

GlRenderTarget::GlRenderTarget(int width, int height, int samples)
    : width_(width), height_(height) {
    GLint maximum = 0;
    glGetIntegerv(GL_MAX_SAMPLES, &maximum);
    // A request for 4 becomes 2 where the driver's maximum is 2; a negative request becomes 0.
    samples_ = std::clamp(samples, 0, static_cast<int>(maximum));
    // The texture the picture ends up in.
    glGenTextures(1, &colour_);
    glBindTexture(GL_TEXTURE_2D, colour_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    // The default filter expects mipmaps, which this texture does not have.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glGenFramebuffers(1, &resolveFramebuffer_);
    glBindFramebuffer(GL_FRAMEBUFFER, resolveFramebuffer_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, colour_, 0);
    bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    // The framebuffer drawn into: multisampled when the driver can, else the texture itself.
    if (samples_ > 0) {
        glGenFramebuffers(1, &framebuffer_);
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
        glGenRenderbuffers(1, &multisampleColour_);
        glBindRenderbuffer(GL_RENDERBUFFER, multisampleColour_);
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples_, GL_RGBA8, width, height);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER,
                                  multisampleColour_);
    } else {
        framebuffer_ = resolveFramebuffer_;
    }
    glGenRenderbuffers(1, &depth_);
    glBindRenderbuffer(GL_RENDERBUFFER, depth_);
    // Depth must have the same sample count as the colour it is attached beside, or the
    // framebuffer is incomplete; 0 gives plain storage.
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples_, GL_DEPTH_COMPONENT32F, width,
                                     height);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_);
    // Checks the framebuffer drawn into, now with depth; the earlier check covered the texture's.
    complete = complete && glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    complete_ = complete;
    if (!complete_) {
        engine::log::Error("Render target " + std::to_string(width) + "x" + std::to_string(height) +
                           " is not complete");
    }
    // Leaves the window's framebuffer bound, whatever was bound before.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

GlRenderTarget::~GlRenderTarget() {
    glDeleteRenderbuffers(1, &depth_);
    // Still 0 without multisampling, which GL ignores.
    glDeleteRenderbuffers(1, &multisampleColour_);
    glDeleteTextures(1, &colour_);
    // A shared framebuffer must be deleted only once.
    if (framebuffer_ != resolveFramebuffer_) {
        glDeleteFramebuffers(1, &framebuffer_);
    }
    glDeleteFramebuffers(1, &resolveFramebuffer_);
}

void GlRenderTarget::Bind() const {
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
}

void GlRenderTarget::Resolve() const {
    if (framebuffer_ == resolveFramebuffer_) {
        return;
    }
    glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer_);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, resolveFramebuffer_);
    // Resolving samples needs equal source and destination sizes, so nothing is scaled.
    glBlitFramebuffer(0, 0, width_, height_, 0, 0, width_, height_, GL_COLOR_BUFFER_BIT,
                      GL_NEAREST);
    // Drawing can continue into the target after a resolve.
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
}

void GlRenderTarget::Unbind() {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

}  // namespace desktop
