/*
 * Reads a JSON map of named pixel boxes into sprites whose texture coordinates are fractions of
 * the picture, and hands out copies by name. A cache in front of the loader lets callers that ask
 * for the same folder and path hold one sheet between them. A bad map fails the whole sheet, while
 * a bad box costs only its own sprite.
 */
#include "engine/ui/sprite.h"

#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/log.h"

namespace engine::ui {

std::shared_ptr<const SpriteSheet> SpriteSheet::Load(const std::filesystem::path& dataFolder,
                                                     std::string_view resourcePath) {
    const std::filesystem::path map = dataFolder / (std::string(resourcePath) + ".json");
    std::ifstream in(map);
    // The last argument turns parse exceptions off: a missing or broken map yields a discarded
    // document, which the test below rejects.
    const nlohmann::json document = nlohmann::json::parse(in, nullptr, false);
    // The order matters: indexing a const document by a key it lacks is undefined, so "sprites" is
    // looked up only once it is known to exist.
    if (!in.is_open() || document.is_discarded() || !document.is_object() ||
        !document.contains("sprites") || !document["sprites"].is_object()) {
        log::Error("Sprite sheet " + map.string() + " is missing or not valid");
        return nullptr;
    }
    // A size that is not a number keeps the default, as a missing one does.
    const auto size = [&](const char* key) {
        const auto it = document.find(key);
        if (it == document.end()) {
            return 1.0f;
        }
        if (!it->is_number()) {
            log::Warning("The " + std::string(key) + " of sprite sheet " + map.string() +
                         " is not a number");
            return 1.0f;
        }
        return it->get<float>();
    };
    const float width = size("width");
    const float height = size("height");
    auto sheet = std::make_shared<SpriteSheet>();
    for (const auto& [name, box] : document["sprites"].items()) {
        if (!box.is_array() || box.size() != 4 ||
            !std::all_of(box.begin(), box.end(), [](const auto& v) { return v.is_number(); })) {
            log::Warning("Sprite \"" + name + "\" of " + map.string() + " is not [x, y, w, h]");
            continue;
        }
        const float x = box[0].get<float>(), y = box[1].get<float>();
        const float w = box[2].get<float>(), h = box[3].get<float>();
        // In a 256 by 128 picture the box [64, 32, 64, 32] becomes uvMin (0.25, 0.25) and uvMax
        // (0.5, 0.5), with a pixel size of (64, 32).
        sheet->sprites_.emplace(name, Sprite{name,
                                             std::string(resourcePath) + ".png",
                                             {x / width, y / height},
                                             {(x + w) / width, (y + h) / height},
                                             {w, h}});
    }
    return sheet;
}

std::shared_ptr<const SpriteSheet> SpriteSheet::Shared(const std::filesystem::path& dataFolder,
                                                       std::string_view resourcePath) {
    // Main loop only, like every other caller of the interface.
    static std::map<std::pair<std::string, std::string>, std::shared_ptr<const SpriteSheet>> sheets;
    const auto key = std::make_pair(dataFolder.string(), std::string(resourcePath));
    // A failed load is stored as a null entry and found here too, so it is not tried again.
    if (auto it = sheets.find(key); it != sheets.end()) {
        return it->second;
    }
    return sheets[key] = Load(dataFolder, resourcePath);
}

std::optional<Sprite> SpriteSheet::Find(std::string_view name) const {
    auto it = sprites_.find(name);
    if (it == sprites_.end()) {
        return std::nullopt;
    }
    return it->second;
}

}  // namespace engine::ui
