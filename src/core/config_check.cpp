#include "core/config_check.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <optional>
#include <set>
#include <sstream>

#include "core/config_documents.h"
#include "core/data_manager.h"

namespace pelko {
namespace {

std::optional<std::string> ReadFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
    std::ostringstream contents;
    contents << in.rdbuf();
    return contents.str();
}

bool IsHexColour(const std::string& text) {
    return text.size() == 6 && std::all_of(text.begin(), text.end(),
                                           [](unsigned char c) { return std::isxdigit(c) != 0; });
}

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

class FolderCheck {
  public:
    explicit FolderCheck(const std::filesystem::path& folder) : folder_(folder) {}

    std::vector<std::string> Run() {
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
        return problems_;
    }

  private:
    std::optional<std::string> Load(const std::string& path) {
        std::optional<std::string> text =
            ReadFile(folder_ / path.substr(path.find_first_not_of('/')));
        if (!text) {
            problems_.push_back(path + ": missing");
        }
        return text;
    }

    void Note(const std::string& path, const DocumentProblems& found) {
        for (const std::string& problem : found) {
            problems_.push_back(path + ": " + problem);
        }
    }

    void CheckConfig(const std::string& path) {
        const std::optional<std::string> text = Load(path);
        if (!text) {
            return;
        }
        DocumentProblems found;
        const std::optional<ModelConfig> config = ReadConfigDocument(*text, found);
        Note(path, found);
        if (config && !IsDottedVersion(config->versionPopUp.minVersion)) {
            problems_.push_back(path + ": $.versionPopUp.minVersion: \"" +
                                config->versionPopUp.minVersion +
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
            if (!keys.insert(ads->parameters[i].key).second) {
                problems_.push_back(path + ": $.parameters[" + std::to_string(i) + "].key: \"" +
                                    ads->parameters[i].key +
                                    "\" appears twice; the app keeps the last one");
            }
        }
        for (const char* needed : {"Splash", "interstitial", "banner"}) {
            if (!keys.contains(needed)) {
                problems_.push_back(path + ": $.parameters: no element with key \"" +
                                    std::string(needed) + "\"");
            }
        }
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
            const std::pair<const char*, const std::string*> colours[] = {
                {"frameColor", &cell.cellStyle.frameColor},
                {"backgroundColor", &cell.cellStyle.backgroundColor},
                {"textColor", &cell.cellStyle.textColor}};
            for (const auto& [name, value] : colours) {
                if (!IsHexColour(*value)) {
                    problems_.push_back(at + ".cellStyle." + name + ": \"" + *value +
                                        "\" is not a colour such as \"F2A541\"");
                }
            }
            if (cell.icon.starts_with("/") &&
                !std::filesystem::is_regular_file(folder_ / cell.icon.substr(1))) {
                problems_.push_back(at + ".icon: \"" + cell.icon +
                                    "\" is not a file of this folder");
            }
        }
    }

    void CheckLanguages() {
        const std::optional<std::string> text = ReadFile(folder_ / "languages.json");
        if (!text) {
            problems_.push_back("languages.json: missing");
            return;
        }
        for (const std::string& problem : CheckLanguagesComplete(*text)) {
            problems_.push_back("languages.json: " + problem);
        }
    }

    std::filesystem::path folder_;
    std::vector<std::string> problems_;
};

}  // namespace

std::vector<std::string> CheckConfigurationFolder(const std::filesystem::path& folder) {
    return FolderCheck(folder).Run();
}

}  // namespace pelko
