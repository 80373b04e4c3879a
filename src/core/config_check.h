// Checks a configuration folder before it is served: the three documents under both platform
// paths and the texts file, each read as the app reads it and looked up as the host looks it
// up, plus what the app relies on beyond types (the ad unit keys, a dotted version, colours,
// icons the host serves).
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pelko {

// The host's rule: the file that a request path names below the (canonical) folder, or nothing
// when the host would not serve it.
using ServedFileRule = std::function<std::optional<std::filesystem::path>(
    const std::filesystem::path& canonicalFolder, std::string_view requestPath)>;

struct FolderReport {
    // Everything the app would refuse or miss, each starting with the file and the JSON path.
    std::vector<std::string> problems;
    // Facts worth knowing that are not faults: icons the build draws into its copy.
    std::vector<std::string> notes;
};

// Every line is printable: text from the files is escaped.
[[nodiscard]] FolderReport CheckConfigurationFolder(const std::filesystem::path& folder,
                                                    const ServedFileRule& served);

// The request paths of the pictures the build draws into its copy of the data folder; the
// repository's folder refers to them before they exist.
[[nodiscard]] const std::vector<std::string>& BuildDrawnAssets();

}  // namespace pelko
