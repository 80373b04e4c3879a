/*
 * Turns "#" colour texts into four float channels, rejecting a text with a wrong length or a bad
 * digit as a whole, and offers white to callers that need a colour in any case.
 */
#include "collection/html_color.h"

#include <string>

#include "core/config_documents.h"
#include "engine/log.h"

namespace pelko {
namespace {

int HexDigit(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

}  // namespace

std::optional<engine::Color> ParseHtmlColor(std::string_view text) {
    if (!text.starts_with('#')) {
        return std::nullopt;
    }
    const std::string_view digits = text.substr(1);
    const std::size_t n = digits.size();
    if (n != 3 && n != 4 && n != 6 && n != 8) {
        return std::nullopt;
    }
    // Three or four digits mean one per channel, six or eight mean two, so n / width is 3 or 4
    // channels.
    const std::size_t width = n <= 4 ? 1 : 2;
    // Alpha keeps this 1 when the text has only three channels.
    float channels[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    for (std::size_t i = 0; i < n / width; ++i) {
        int value = 0;
        for (std::size_t k = 0; k < width; ++k) {
            const int digit = HexDigit(digits[i * width + k]);
            if (digit < 0) {
                return std::nullopt;
            }
            // "F2" gives 15 * 16 + 2 = 242, which becomes about 0.949.
            value = value * 16 + digit;
        }
        if (width == 1) {
            // A single digit d stands for dd, that is d * 16 + d, so F reaches the full 255.
            value *= 17;  // "#F80" is "#FF8800"
        }
        channels[i] = static_cast<float>(value) / 255.0f;
    }
    return engine::Color{channels[0], channels[1], channels[2], channels[3]};
}

engine::Color HtmlColorOrWhite(std::string_view text) {
    if (auto colour = ParseHtmlColor(text)) {
        return *colour;
    }
    engine::log::Warning("Collection: \"" + PrintableText(text) +
                         "\" is not a colour; opaque white is used");
    return {1.0f, 1.0f, 1.0f, 1.0f};
}

}  // namespace pelko
