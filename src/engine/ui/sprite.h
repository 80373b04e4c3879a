// A picture, or a named part of a sprite sheet: the picture's path in the data folder and the
// rectangle of it to show.
#pragma once

#include <filesystem>
#include <glm/vec2.hpp>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace engine::ui {

struct Sprite {
    std::string name;
    std::string texture;
    glm::vec2 uvMin{0.0f};  // from the picture's top-left corner
    glm::vec2 uvMax{1.0f};
    glm::vec2 pixelSize{0.0f};
};

// Sprites by name, from a sheet at a resource path such as "Sprite/normal_sprite": the
// picture "Sprite/normal_sprite.png" and its map "Sprite/normal_sprite.json"
// ({"width": W, "height": H, "sprites": {"name": [x, y, w, h], ...}}, pixels from the
// top-left).
class SpriteSheet {
  public:
    // nullptr, with a log line, when the map is missing or not valid.
    [[nodiscard]] static std::shared_ptr<const SpriteSheet> Load(
        const std::filesystem::path& dataFolder, std::string_view resourcePath);
    // The same sheet read once per run and shared by every caller (a missing one is reported
    // once); the shipped data does not change while the app runs.
    [[nodiscard]] static std::shared_ptr<const SpriteSheet> Shared(
        const std::filesystem::path& dataFolder, std::string_view resourcePath);

    [[nodiscard]] std::optional<Sprite> Find(std::string_view name) const;
    [[nodiscard]] std::size_t size() const { return sprites_.size(); }

  private:
    std::map<std::string, Sprite, std::less<>> sprites_;
};

}  // namespace engine::ui
