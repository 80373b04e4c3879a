/*
 * Creates the one DataManager on first use and answers its short queries. Settings pass through
 * DataFieldName to the platform's preference store, while texts and the ads configuration come
 * from optional members that stay empty until something fills them.
 */
#include "core/data_manager.h"

#include "engine/log.h"
#include "platform/device.h"
#include "platform/preference_store.h"
#include "platform/services.h"

namespace pelko {

std::unique_ptr<DataManager>& DataManager::Instance() {
    static std::unique_ptr<DataManager> instance;
    return instance;
}

DataManager& DataManager::Manager() {
    auto& instance = Instance();
    if (!instance) {
        // The constructor is private, so std::make_unique could not call it.
        instance.reset(new DataManager());
    }
    return *instance;
}

int DataManager::GetInt(DataField data) const {
    const std::string_view key = DataFieldName(data);
    // A setting that was never stored also reads as 0, hence as false in GetBool.
    return key.empty() ? 0 : platform::Prefs().GetInt(key, 0);
}

void DataManager::SetInt(DataField data, int value) {
    const std::string_view key = DataFieldName(data);
    if (key.empty()) {
        engine::log::Warning("DataManager.SetInt with a field outside DataField ignored");
        return;
    }
    platform::Prefs().SetInt(key, value);
}

bool DataManager::GetBool(DataField data) const {
    // Only 1 is true; a stored 2 reads as false.
    return GetInt(data) == 1;
}

void DataManager::SetBool(DataField data, bool value) {
    SetInt(data, value ? 1 : 0);
}

void DataManager::DeleteAllData() {
    platform::Prefs().DeleteAll();
}

const LanguageTexts& DataManager::GetText() {
    if (!text) {
        // Stores an empty set so that the returned reference has an object to point to.
        text.emplace();
    }
    return *text;
}

std::string DataManager::TextLanguages(const ModelTextLanguages& modelText) const {
    return platform::DeviceInfo().systemLanguage() == platform::SystemLanguage::Spanish
               ? modelText.es
               : modelText.en;
}

bool DataManager::ShowBanner() const {
    return adsConfig.has_value() && adsConfig->hasBanner;
}

int DataManager::getSDKInt() const {
    return platform::DeviceInfo().apiLevel();
}

}  // namespace pelko
