// The engine's text form of a 2D vector in log lines: "(x, y)" with two decimals each,
// such as "(0.00, 149.33)".
#pragma once

#include <cstdio>
#include <glm/vec2.hpp>
#include <string>

namespace engine {

inline std::string VectorText(glm::vec2 value) {
    char text[64];
    std::snprintf(text, sizeof text, "(%.2f, %.2f)", static_cast<double>(value.x),
                  static_cast<double>(value.y));
    return text;
}

}  // namespace engine
