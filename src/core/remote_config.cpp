// The loaders of DataManager: the three remote documents and the texts file.
#include <filesystem>
#include <fstream>
#include <sstream>

#include "core/config_documents.h"
#include "core/data_manager.h"
#include "engine/log.h"
#include "platform/device.h"
#include "platform/http.h"
#include "platform/services.h"

namespace pelko {
namespace {

// Sends a GET and waits, one frame at a time, until it has completed.
engine::Task Fetch(std::string url, std::shared_ptr<platform::HttpRequest>& request) {
    request = platform::Http().Get(url);
    auto finished = [&request] { return request->done(); };
    co_await engine::WaitUntil(finished);
}

bool IsAndroid() {
    return platform::DeviceInfo().platform() == platform::RuntimePlatform::Android;
}

std::string RefusalLine(const DocumentProblems& problems) {
    return "the document was refused: " + SummarizeProblems(problems);
}

}  // namespace

std::string DataManager::RemoteAddress(const std::string& androidPath,
                                       const std::string& iosPath) const {
    return configHost + (IsAndroid() ? androidPath : iosPath);
}

engine::Task DataManager::LoadConfig(std::function<void(bool)> onSuccess) {
    if (config) {
        onSuccess(true);
        engine::log::Info("config ya fue cargado");
        co_return;
    }
    std::shared_ptr<platform::HttpRequest> request;
    co_await Fetch(RemoteAddress(configAndroid, configIOS), request);
    const platform::HttpResult& result = request->result();
    if (!result.transportOk) {
        engine::log::Error("ERROR CARGANDO EL CONFIG: " + result.error);
        onSuccess(false);
        co_return;
    }
    DocumentProblems problems;
    std::optional<ModelConfig> document = ReadConfigDocument(result.body, problems);
    if (!document) {
        engine::log::Error("ERROR CARGANDO EL CONFIG: " + RefusalLine(problems));
        onSuccess(false);
        co_return;
    }
    config = std::move(document);
    onSuccess(true);
}

engine::Task DataManager::LoadAdsConfig(std::function<void(bool)> onSuccess) {
    if (adsConfig) {
        onSuccess(true);
        engine::log::Info("adsConfig ya fue cargado");
        co_return;
    }
    std::shared_ptr<platform::HttpRequest> request;
    co_await Fetch(RemoteAddress(configAdsAndroid, configAdsIOS), request);
    const platform::HttpResult& result = request->result();
    if (!result.transportOk) {
        onSuccess(false);
        engine::log::Error("ERROR CARGANDO EL ADS CONFIG: " + result.error);
        co_return;
    }
    DocumentProblems problems;
    std::optional<ModelAdsConfig> document = ReadAdsConfigDocument(result.body, problems);
    if (!document) {
        onSuccess(false);
        engine::log::Error("ERROR CARGANDO EL ADS CONFIG: " + RefusalLine(problems));
        co_return;
    }
    adsConfig = std::move(document);
    adsConfigParameters.clear();
    for (const ModelAdsParameters& parameter : adsConfig->parameters) {
        adsConfigParameters[parameter.key] = parameter.value;  // a repeated key: the last wins
    }
    onSuccess(true);
    engine::log::Info("adsConfig cargado");
}

engine::Task DataManager::GetCollectionConfig(std::function<void()> onSuccess) {
    if (collection) {
        onSuccess();
        engine::log::Info("collection ya fue cargado");
        co_return;
    }
    std::shared_ptr<platform::HttpRequest> request;
    co_await Fetch(RemoteAddress(configCollectionAndroid, configCollectionIOS), request);
    const platform::HttpResult& result = request->result();
    if (!result.transportOk) {
        engine::log::Error("ERROR CARGANDO EL COLLECTION: " + result.error);
        co_return;
    }
    DocumentProblems problems;
    std::optional<ModelCollection> document = ReadCollectionDocument(result.body, problems);
    if (!document) {
        engine::log::Error("ERROR CARGANDO EL COLLECTION: " + RefusalLine(problems));
        co_return;
    }
    collection = std::move(document);
    onSuccess();
    engine::log::Info("collection cargado");
}

engine::Task DataManager::ReadLanguages(std::function<void(bool)> onSuccess) {
    const std::string file = platform::DeviceInfo().streamingDataPath() + "/languages.json";
    std::optional<std::string> body;
    if (IsAndroid()) {
        // The read-only data lies inside the app package, reachable only as an address.
        std::shared_ptr<platform::HttpRequest> request;
        co_await Fetch(file, request);
        if (request->result().transportOk) {
            body = request->result().body;
        } else {
            engine::log::Error("No se pudo leer el json de lenguajes: " + request->result().error);
        }
    } else if (std::error_code error; std::filesystem::is_regular_file(file, error)) {
        std::ifstream in(file, std::ios::binary);
        std::ostringstream contents;
        contents << in.rdbuf();
        if (in.bad()) {
            engine::log::Error("No se pudo leer el json de lenguajes: " + file);
        } else {
            body = contents.str();
        }
    } else {
        engine::log::Error("No existe el json de lenguajes");
    }

    std::optional<Languages> languages;
    if (body) {
        DocumentProblems problems;
        languages = ReadLanguagesDocument(*body, problems);
        if (!languages) {
            engine::log::Error("El json de lenguajes no es valido: " + SummarizeProblems(problems));
        }
    }
    if (!languages) {
        onSuccess(false);
        co_return;
    }
    text = platform::DeviceInfo().systemLanguage() == platform::SystemLanguage::Spanish
               ? std::move(languages->es)
               : std::move(languages->en);
    onSuccess(true);
}

}  // namespace pelko
