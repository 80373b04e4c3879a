/*
 * Translates between languages, their English names and locale strings, without any state;
 * whatever is not recognised ends up as Unknown.
 */
#include "platform/device.h"

#include <cctype>
#include <string>

namespace platform {

const char* SystemLanguageName(SystemLanguage language) {
    switch (language) {
        case SystemLanguage::English:
            return "English";
        case SystemLanguage::Spanish:
            return "Spanish";
        case SystemLanguage::Catalan:
            return "Catalan";
        case SystemLanguage::French:
            return "French";
        case SystemLanguage::German:
            return "German";
        case SystemLanguage::Italian:
            return "Italian";
        case SystemLanguage::Portuguese:
            return "Portuguese";
        // With no default label, compilers can warn when a new language lacks a case.
        case SystemLanguage::Unknown:
            break;
    }
    return "Unknown";
}

// Compares only the leading letters, in lower case: "es_ES.UTF-8" gives "es" and so Spanish. The
// whole code must match, so "eng" is Unknown, as is an empty string.
SystemLanguage SystemLanguageFromLocale(std::string_view locale) {
    std::string code;
    for (char c : locale) {
        // The cast is needed because isalpha is undefined for negative char values.
        if (!std::isalpha(static_cast<unsigned char>(c))) {
            break;
        }
        code += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    if (code == "en")
        return SystemLanguage::English;
    if (code == "es")
        return SystemLanguage::Spanish;
    if (code == "ca")
        return SystemLanguage::Catalan;
    if (code == "fr")
        return SystemLanguage::French;
    if (code == "de")
        return SystemLanguage::German;
    if (code == "it")
        return SystemLanguage::Italian;
    if (code == "pt")
        return SystemLanguage::Portuguese;
    return SystemLanguage::Unknown;
}

}  // namespace platform
