// Reads glTF 2.0 files (binary .glb, or JSON with its buffers embedded) into a Model. Every
// index, count and byte range is checked before it is used: a file that is truncated, points
// outside itself, holds absurd counts or is larger than kMaxModelFileBytes is refused with a
// reason. External files are never opened, so a model cannot make the loader read elsewhere.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>

#include "engine/model/model.h"

namespace engine {

inline constexpr std::size_t kMaxModelFileBytes = 32u * 1024u * 1024u;

struct ModelLoadResult {
    std::shared_ptr<const Model> model;  // null when refused
    std::string error;                   // why, when refused
};

[[nodiscard]] ModelLoadResult ParseGltf(std::span<const std::uint8_t> bytes, std::string name);

// Reads and parses `file`. A refused file gives null and one log line:
// "Model <file> refused: <reason>".
[[nodiscard]] std::shared_ptr<const Model> LoadModelFile(const std::filesystem::path& file);

// LoadModelFile once per path for the life of the process; later calls (a scene loaded again)
// share the same model, so its meshes are uploaded once. A refused file is remembered too.
[[nodiscard]] std::shared_ptr<const Model> LoadModelCached(const std::filesystem::path& file);

}  // namespace engine
