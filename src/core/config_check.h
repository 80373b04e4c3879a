// Checks a configuration folder before it is served: the three documents under both platform
// paths and the texts file, each read as the app reads it, plus what the app relies on
// beyond types (the ad unit keys, a dotted version, colours, icons that exist).
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace pelko {

// Every problem found, each starting with the file and the JSON path; empty when all is well.
[[nodiscard]] std::vector<std::string> CheckConfigurationFolder(
    const std::filesystem::path& folder);

}  // namespace pelko
