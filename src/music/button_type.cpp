/*
 * Finds the picture for a button type in a shared sprite sheet by building its name. Failures are
 * logged and come back as an empty optional, so callers must check the result before using it.
 */
#include "music/button_type.h"

#include <array>

#include "engine/log.h"
#include "platform/device.h"
#include "platform/services.h"

namespace pelko {

std::string_view ButtonTypeName(ButtonType type) {
    static constexpr std::array<std::string_view, 6> kNames = {"button_1", "button_2", "button_3",
                                                               "button_4", "button_5", "button_6"};
    const auto index = static_cast<std::size_t>(type);
    // A value outside the table gives an empty name instead of reading past its end.
    return index < kNames.size() ? kNames[index] : std::string_view{};
}

std::optional<engine::ui::Sprite> LookUpButtonSprite(std::string_view sheetPath, ButtonType type,
                                                     std::string_view suffix) {
    const auto sheet =
        engine::ui::SpriteSheet::Shared(platform::DeviceInfo().streamingDataPath(), sheetPath);
    if (sheet == nullptr || sheet->size() == 0) {
        engine::log::Error("Sprite sheet \"" + std::string(sheetPath) + "\" has no pictures");
        return std::nullopt;
    }
    // The first type with the suffix "_on" would look for "button_1_on"; an empty suffix leaves
    // the plain name.
    const std::string name = std::string(ButtonTypeName(type)) + std::string(suffix);
    auto sprite = sheet->Find(name);
    if (!sprite) {
        engine::log::Error("Sprite sheet \"" + std::string(sheetPath) + "\" has no picture \"" +
                           name + "\"");
    }
    return sprite;
}

}  // namespace pelko
