/*
 * Checks a configuration folder for what the host would serve and the app would read, and gathers
 * the findings as lines of one report. Run resolves the folder, goes through the config, ads and
 * collection documents at the Android and iOS paths held by DataManager, and ends with the texts
 * file. Those documents come through Load, which asks the served rule for the file and reads it;
 * the parsers' problems are then joined by the stricter checks made here. A bad document does not
 * stop the others from being checked, but an unusable folder ends the run at once.
 */
#include "core/config_check.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <set>
#include <sstream>

#include "core/config_documents.h"
#include "core/data_manager.h"
#include "platform/http.h"

namespace pelko {
namespace {

// Exactly six digits and no "#", because the cell adds that itself. The unsigned char parameter
// matters: isxdigit is undefined for negative values.
bool IsHexColour(const std::string& text) {
    return text.size() == 6 && std::all_of(text.begin(), text.end(),
                                           [](unsigned char c) { return std::isxdigit(c) != 0; });
}

// Accepts digits and dots with at least one digit, so "2.1.3" passes while "", "..." and "2.1b" do
// not.
bool IsDottedVersion(const std::string& text) {
    bool digit = false;
    for (char c : text) {
        if (std::isdigit(static_cast<unsigned char>(c))) {
            digit = true;
        } else if (c != '.') {
            return false;
        }
    }
    return digit;
}

// The whole of a regular file of at most the app's size limit; a problem otherwise. Special
// files are never opened, so a FIFO cannot block the check.
std::optional<std::string> ReadDocumentFile(const std::filesystem::path& file,
                                            std::string& problem) {
    std::error_code error;
    // This follows links, so a link to a regular file is accepted.
    if (!std::filesystem::is_regular_file(file, error)) {
        problem = "not a regular file";
        return std::nullopt;
    }
    // The size is taken before opening, so an oversized file is not loaded. A failed measurement
    // also returns a huge number, which is why the message is chosen by error.
    const std::uintmax_t size = std::filesystem::file_size(file, error);
    if (error || size > platform::kMaxReplyBytes) {
        problem = error ? "cannot be measured"
                        : std::to_string(size) + " bytes, more than the " +
                              std::to_string(platform::kMaxReplyBytes) + " the app accepts";
        return std::nullopt;
    }
    std::ifstream in(file, std::ios::binary);
    std::ostringstream contents;
    contents << in.rdbuf();
    // An empty file sets the fail bit on contents, not on in, so it comes back as an empty text
    // and it is left to the parser to judge it.
    if (!in || in.bad()) {
        problem = "cannot be read";
        return std::nullopt;
    }
    return contents.str();
}

// A single pass over one folder. Run moves the report out, so an object serves once, and served_
// is a reference, so the rule must outlive the object.
class FolderCheck {
  public:
    FolderCheck(const std::filesystem::path& folder, const ServedFileRule& served)
        : folder_(folder), served_(served) {}

    FolderReport Run() {
        std::error_code error;
        // canonical resolves links and fails when the folder does not exist. The served rule gets
        // this resolved path, while messages and presence tests use folder_ as it was given.
        canonical_ = std::filesystem::canonical(folder_, error);
        if (error || !std::filesystem::is_directory(canonical_, error)) {
            report_.problems.push_back(folder_.string() + ": not a folder");
            return Escaped();
        }
        const DataManager& paths = DataManager::Manager();
        for (const std::string& path : {paths.configAndroid, paths.configIOS}) {
            CheckConfig(path);
        }
        for (const std::string& path : {paths.configAdsAndroid, paths.configAdsIOS}) {
            CheckAds(path);
        }
        for (const std::string& path : {paths.configCollectionAndroid, paths.configCollectionIOS}) {
            CheckCollection(path);
        }
        CheckLanguages();
        // This counts mentions, not different pictures: one icon named in both collection
        // documents adds 2.
        if (drawnByTheBuild_ > 0) {
            report_.notes.push_back(std::to_string(drawnByTheBuild_) +
                                    " icon paths name pictures the build draws into its copy of "
                                    "this folder; serve that copy");
        }
        return Escaped();
    }

  private:
    // Lines carry raw text from documents and paths, so they are all made printable here, on the
    // way out. Run returns through this on both of its paths, and report_ is spent afterwards.
    FolderReport Escaped() {
        for (auto* lines : {&report_.problems, &report_.notes}) {
            for (std::string& line : *lines) {
                line = PrintableText(line);
            }
        }
        return std::move(report_);
    }

    void Problem(std::string line) { report_.problems.push_back(std::move(line)); }

    // The document as the host serves it and the app accepts it.
    std::optional<std::string> Load(const std::string& path) {
        const std::optional<std::filesystem::path> file = served_(canonical_, path);
        if (!file) {
            std::error_code error;
            // The rule does not say why it refused, so the disk decides the wording.
            // symlink_status does not follow links, so a dangling link counts as present. Leading
            // slashes are removed because joining an absolute path would discard folder_.
            const bool present = std::filesystem::symlink_status(
                                     folder_ / path.substr(path.find_first_not_of('/')), error)
                                     .type() != std::filesystem::file_type::not_found;
            Problem(path + (present ? ": not served by the host (a special file, a folder, or a "
                                      "link that leads out of the folder)"
                                    : ": missing"));
            return std::nullopt;
        }
        std::string problem;
        std::optional<std::string> text = ReadDocumentFile(*file, problem);
        // The problem is recorded here, so callers just return when they get no text.
        if (!text) {
            Problem(path + ": " + problem);
        }
        return text;
    }

    // Adds the parser's findings to the problems, not to report_.notes, with the document's path
    // in front.
    void Note(const std::string& path, const DocumentProblems& found) {
        for (const std::string& problem : found.All()) {
            Problem(path + ": " + problem);
        }
    }

    void CheckConfig(const std::string& path) {
        const std::optional<std::string> text = Load(path);
        if (!text) {
            return;
        }
        DocumentProblems found;
        const std::optional<ModelConfig> config = ReadConfigDocument(*text, found);
        // Findings are reported whether or not the parser returned a document; the version test
        // below needs one.
        Note(path, found);
        if (config && !IsDottedVersion(config->versionPopUp.minVersion)) {
            Problem(path + ": $.versionPopUp.minVersion: \"" + config->versionPopUp.minVersion +
                    "\" is not a dotted version such as \"2.1.3\"");
        }
    }

    void CheckAds(const std::string& path) {
        const std::optional<std::string> text = Load(path);
        if (!text) {
            return;
        }
        DocumentProblems found;
        const std::optional<ModelAdsConfig> ads = ReadAdsConfigDocument(*text, found);
        Note(path, found);
        if (!ads) {
            return;
        }
        std::set<std::string> keys;
        for (std::size_t i = 0; i < ads->parameters.size(); ++i) {
            // insert reports false for a key already seen, so with Splash, banner, Splash the line
            // names index 2, the repeat and not the first.
            if (!keys.insert(ads->parameters[i].key).second) {
                Problem(path + ": $.parameters[" + std::to_string(i) + "].key: \"" +
                        ads->parameters[i].key + "\" appears twice; the app keeps the last one");
            }
        }
        // Keys are compared exactly, capitals included, so "splash" would not satisfy the first of
        // these.
        for (const char* needed : {"Splash", "interstitial", "banner"}) {
            if (!keys.contains(needed)) {
                Problem(path + ": $.parameters: no element with key \"" + std::string(needed) +
                        "\"");
            }
        }
    }

    // A served icon is fine, and an absent one that the build draws is only counted. One that is
    // present but not served is a problem even if its name is on the build's list.
    void CheckIcon(const std::string& at, const std::string& icon) {
        if (!icon.starts_with("/")) {
            return;  // an address on another host
        }
        if (served_(canonical_, icon)) {
            return;
        }
        const auto& drawn = BuildDrawnAssets();
        std::error_code error;
        // Dropping the leading "/" keeps the path inside folder_ when the two are joined.
        const bool present =
            std::filesystem::symlink_status(folder_ / icon.substr(1), error).type() !=
            std::filesystem::file_type::not_found;
        if (!present && std::find(drawn.begin(), drawn.end(), icon) != drawn.end()) {
            ++drawnByTheBuild_;
            return;
        }
        Problem(at + ".icon: \"" + icon + "\" is not a file the host serves from this folder");
    }

    void CheckCollection(const std::string& path) {
        const std::optional<std::string> text = Load(path);
        if (!text) {
            return;
        }
        DocumentProblems found;
        const std::optional<ModelCollection> collection = ReadCollectionDocument(*text, found);
        Note(path, found);
        if (!collection) {
            return;
        }
        for (std::size_t i = 0; i < collection->collection.size(); ++i) {
            const ModelCell& cell = collection->collection[i];
            const std::string at = path + ": $.collection[" + std::to_string(i) + "]";
            // Pairing each field name with its value lets one loop produce messages such as
            // "$.collection[2].cellStyle.textColor".
            const std::pair<const char*, const std::string*> colours[] = {
                {"frameColor", &cell.cellStyle.frameColor},
                {"backgroundColor", &cell.cellStyle.backgroundColor},
                {"textColor", &cell.cellStyle.textColor}};
            for (const auto& [name, value] : colours) {
                if (!IsHexColour(*value)) {
                    Problem(at + ".cellStyle." + name + ": \"" + *value +
                            "\" is not a colour such as \"F2A541\"");
                }
            }
            CheckIcon(at, cell.icon);
        }
    }

    // The app reads the texts file itself, not through the host.
    void CheckLanguages() {
        const std::filesystem::path file = folder_ / "languages.json";
        std::error_code error;
        // Unlike the test in Load, status follows links, so a dangling link is reported as missing
        // here.
        if (std::filesystem::status(file, error).type() == std::filesystem::file_type::not_found) {
            Problem("languages.json: missing");
            return;
        }
        std::string problem;
        const std::optional<std::string> text = ReadDocumentFile(file, problem);
        if (!text) {
            Problem("languages.json: " + problem);
            return;
        }
        for (const std::string& found : CheckLanguagesComplete(*text)) {
            Problem("languages.json: " + found);
        }
    }

    std::filesystem::path folder_;
    std::filesystem::path canonical_;
    const ServedFileRule& served_;
    FolderReport report_;
    int drawnByTheBuild_ = 0;
};

}  // namespace

FolderReport CheckConfigurationFolder(const std::filesystem::path& folder,
                                      const ServedFileRule& served) {
    return FolderCheck(folder, served).Run();
}

// CheckIcon compares whole strings, so these paths start with "/" just as the collection document
// writes them. The list is built once and shared by reference.
const std::vector<std::string>& BuildDrawnAssets() {
    static const std::vector<std::string> assets = {
        "/Collection/icons/paint.png",   "/Collection/icons/puzzles.png",
        "/Collection/icons/stories.png", "/Collection/icons/counting.png",
        "/Collection/icons/drums.png",   "/Collection/icons/ocean.png",
    };
    return assets;
}

}  // namespace pelko
