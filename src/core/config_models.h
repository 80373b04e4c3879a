// Records of the remote configuration documents: the app configuration with its update
// pop-up, the ads configuration and the collection of promoted apps.
#pragma once

#include <string>
#include <vector>

namespace pelko {

// A text in English and Spanish; DataManager::TextLanguages picks one.
struct ModelTextLanguages {
    std::string en;
    std::string es;
};

struct ModelVersionPopUp {
    std::string minVersion;
    std::string urlStore;
    bool dialogBlocking = false;
    ModelTextLanguages textDialog;
    ModelTextLanguages buttonAccept;
    ModelTextLanguages buttonCancel;
};

struct ModelConfig {
    ModelVersionPopUp versionPopUp;
    std::string supportEmail;
};

struct ModelAdsParameters {
    std::string key;
    std::string value;
};

struct ModelAdsConfig {
    bool hasBanner = false;
    bool hasInterstitial = false;
    std::string appId;
    int timeBetweenAds = 0;
    std::vector<ModelAdsParameters> parameters;
};

struct ModelCellStyle {
    std::string frameColor;
    std::string backgroundColor;
    std::string textColor;
};

struct ModelCell {
    bool enabled = false;
    std::string name;
    std::string packageName;
    std::string url;
    std::string youtube;
    std::string icon;
    bool isFeatured = false;
    bool isFree = false;
    bool isNew = false;
    bool released = false;
    ModelCellStyle cellStyle;
};

struct ModelCollection {
    std::vector<ModelCell> collection;
};

}  // namespace pelko
