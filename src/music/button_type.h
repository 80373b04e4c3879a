// The pairs of pictures a music button can wear, by name in the button sprite sheet: the off
// picture of button_3 is "button_3_off", its on picture "button_3_on".
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/ui/sprite.h"

namespace pelko {

enum class ButtonType : std::int32_t { button_1, button_2, button_3, button_4, button_5, button_6 };

[[nodiscard]] std::string_view ButtonTypeName(ButtonType type);

// The picture named after `type` and `suffix` ("_off", "_on") in the sheet at `sheetPath` of
// the app's data; none, with a log line, when the sheet or the picture is missing.
[[nodiscard]] std::optional<engine::ui::Sprite> LookUpButtonSprite(std::string_view sheetPath,
                                                                   ButtonType type,
                                                                   std::string_view suffix);

}  // namespace pelko
