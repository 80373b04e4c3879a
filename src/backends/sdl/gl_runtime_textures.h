// GL textures for pictures made at run time: each gets its texture allocated once (again only
// when its size or channels change) and its pixels uploaded in place when its version moves;
// a texture whose picture has gone is deleted.
#pragma once

#include <cstdint>
#include <map>
#include <memory>

#include "engine/render/runtime_texture.h"

namespace desktop {

class GlRuntimeTextures {
  public:
    GlRuntimeTextures() = default;
    ~GlRuntimeTextures();
    GlRuntimeTextures(const GlRuntimeTextures&) = delete;
    GlRuntimeTextures& operator=(const GlRuntimeTextures&) = delete;

    // The texture showing `picture`'s newest pixels; `fallback` while it has none.
    unsigned TextureFor(const std::shared_ptr<const engine::RuntimeTexture>& picture,
                        unsigned fallback);
    // Deletes the textures of pictures nobody holds any more.
    void Sweep();
    // How many times storage was allocated, for checks that frames reuse it.
    [[nodiscard]] int allocations() const { return allocations_; }

  private:
    struct Entry {
        std::weak_ptr<const engine::RuntimeTexture> picture;
        unsigned texture = 0;
        int width = 0;
        int height = 0;
        int channels = 0;
        std::uint64_t version = 0;
    };
    std::map<const engine::RuntimeTexture*, Entry> entries_;
    int allocations_ = 0;
};

}  // namespace desktop
