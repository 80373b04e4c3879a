// Colour texts of the collection document ("#FF8800"): hexadecimal RGB or RGBA in one or two
// digits per channel after a "#".
#pragma once

#include <optional>
#include <string_view>

#include "engine/render/render_list.h"

namespace pelko {

// The colour, or nothing when the text is not one of "#RGB", "#RGBA", "#RRGGBB", "#RRGGBBAA".
[[nodiscard]] std::optional<engine::Color> ParseHtmlColor(std::string_view text);

// The colour of `text`, or opaque white, with a log line, when it does not parse.
[[nodiscard]] engine::Color HtmlColorOrWhite(std::string_view text);

}  // namespace pelko
