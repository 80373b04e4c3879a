// The single holder of data that outlives a scene: the persistent settings (through the
// platform's preference store), the values carried from one scene to the next, and the
// configuration documents and texts once they are loaded.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "core/config_models.h"
#include "core/data_field.h"
#include "core/language_texts.h"
#include "engine/task.h"

namespace pelko {

class DataManager {
  public:
    static DataManager& Manager();

    [[nodiscard]] int GetInt(DataField data) const;
    void SetInt(DataField data, int value);
    [[nodiscard]] bool GetBool(DataField data) const;
    void SetBool(DataField data, bool value);
    // Erases every stored preference, the analytics consent included.
    void DeleteAllData();

    // The texts of the current language; a complete set of empty texts before any load.
    [[nodiscard]] const LanguageTexts& GetText();
    // The Spanish text on a device set to Spanish, the English one everywhere else.
    [[nodiscard]] std::string TextLanguages(const ModelTextLanguages& modelText) const;
    // Banners are wanted: the ads configuration has arrived and asks for them.
    [[nodiscard]] bool ShowBanner() const;
    // The Android API level; below 24 on platforms that have none.
    [[nodiscard]] int getSDKInt() const;

    // Loaders of the configuration documents and texts: multi-frame tasks for the calling
    // component to run (StartCoroutine). Each remote document is fetched once per run; a later
    // call answers at once. The callbacks run on the main loop.
    engine::Task LoadConfig(std::function<void(bool)> onSuccess);
    engine::Task LoadAdsConfig(std::function<void(bool)> onSuccess);
    // Calls back only on success.
    engine::Task GetCollectionConfig(std::function<void()> onSuccess);
    // Reads the texts file again at every call.
    engine::Task ReadLanguages(std::function<void(bool)> onSuccess);

    std::optional<LanguageTexts> text;
    std::optional<ModelCollection> collection;
    std::optional<ModelConfig> config;
    std::optional<ModelAdsConfig> adsConfig;
    std::map<std::string, std::string> adsConfigParameters;

    // The configuration host's base address, such as "https://config.example.org" or the
    // embedded host's "http://127.0.0.1:41234"; the download paths below are appended to it.
    std::string configHost;

    std::string nextScene;
    bool fromPause = false;
    bool fromCollection = false;

    const std::string configIOS = "/Zembrel/ios/config_verisse_ios.json";
    const std::string configAndroid = "/Zembrel/android/config_verisse_android_v_213.json";
    const std::string configAdsIOS = "/Zembrel/ios/config_ads_ios.json";
    const std::string configAdsAndroid = "/Zembrel/android/config_ads_android.json";
    const std::string configCollectionIOS = "/Collection/ios/config_collection_ios.json";
    const std::string configCollectionAndroid =
        "/Collection/android/config_collection_android.json";

    // The one-line notice the splash screen shows.
    const std::string legalNotice =
        "\xC2\xA9 2026 Pelko Playroom. Made for little ones, with grown-ups close by.";

  private:
    friend void ResetProcessObjects();

    DataManager() = default;
    [[nodiscard]] std::string RemoteAddress(const std::string& androidPath,
                                            const std::string& iosPath) const;
    static std::unique_ptr<DataManager>& Instance();
};

}  // namespace pelko
