/*
 * Keeps a GL texture per run-time picture, keyed by the picture's address, with a weak reference
 * beside it that tells whether the address still belongs to the same picture. TextureFor compares
 * the stored version with the picture's own and uploads pixels when they differ, while Sweep drops
 * entries whose picture has expired. The GL context that owns the textures must be current for
 * these calls, the destructor included.
 */
#include "backends/sdl/gl_runtime_textures.h"

#include <epoxy/gl.h>

namespace desktop {

GlRuntimeTextures::~GlRuntimeTextures() {
    for (auto& [key, entry] : entries_) {
        glDeleteTextures(1, &entry.texture);
    }
}

unsigned GlRuntimeTextures::TextureFor(const std::shared_ptr<const engine::RuntimeTexture>& picture,
                                       unsigned fallback) {
    if (!picture || picture->version() == 0) {
        return fallback;
    }
    auto it = entries_.find(picture.get());
    if (it != entries_.end() && it->second.picture.expired()) {
        glDeleteTextures(1, &it->second.texture);  // a new picture at a freed address
        entries_.erase(it);
        it = entries_.end();
    }
    if (it == entries_.end()) {
        // A fresh entry has version 0 and size 0 x 0. A picture at version 0 was turned away
        // above, so the version test below fails and the first pixels go up through glTexImage2D.
        Entry entry;
        entry.picture = picture;
        glGenTextures(1, &entry.texture);
        glBindTexture(GL_TEXTURE_2D, entry.texture);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        it = entries_.emplace(picture.get(), entry).first;
    }
    Entry& entry = it->second;
    if (entry.version == picture->version()) {
        return entry.texture;
    }
    glBindTexture(GL_TEXTURE_2D, entry.texture);
    // Rows are read without padding: a 5-pixel RGB row is 15 bytes, where GL's default alignment
    // of 4 would step 16.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    const GLenum format = picture->channels() == 4 ? GL_RGBA : GL_RGB;
    if (entry.width != picture->width() || entry.height != picture->height() ||
        entry.channels != picture->channels()) {
        glTexImage2D(GL_TEXTURE_2D, 0, picture->channels() == 4 ? GL_RGBA8 : GL_RGB8,
                     picture->width(), picture->height(), 0, format, GL_UNSIGNED_BYTE,
                     picture->pixels().data());
        entry.width = picture->width();
        entry.height = picture->height();
        entry.channels = picture->channels();
        ++allocations_;
    } else {
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, entry.width, entry.height, format, GL_UNSIGNED_BYTE,
                        picture->pixels().data());
    }
    entry.version = picture->version();
    return entry.texture;
}

void GlRuntimeTextures::Sweep() {
    std::erase_if(entries_, [](auto& item) {
        if (item.second.picture.expired()) {
            glDeleteTextures(1, &item.second.texture);
            return true;
        }
        return false;
    });
}

}  // namespace desktop
