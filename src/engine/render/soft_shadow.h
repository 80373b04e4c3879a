// The picture of a soft contact shadow: white, with an alpha that fades smoothly from the
// middle to nothing at the edge, made once by code.
#pragma once

#include <memory>

#include "engine/render/image.h"

namespace engine {

[[nodiscard]] std::shared_ptr<const Image> SoftShadowImage();

}  // namespace engine
