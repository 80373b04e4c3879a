// The shortest decimal text that reads back as the same single-precision number ("2.5",
// "0.1", "3.0166667"), as log lines write frame times.
#pragma once

#include <charconv>
#include <string>

namespace engine {

inline std::string FloatText(float value) {
    char text[32];
    const auto result = std::to_chars(text, text + sizeof text, value);
    return std::string(text, result.ptr);
}

}  // namespace engine
