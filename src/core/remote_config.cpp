// The loaders of DataManager: the three remote documents and the texts file.
#include <filesystem>
#include <fstream>
#include <optional>
#include <set>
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

// The documents with a load in flight, by the field that receives them: a second load of the
// same document waits for the first instead of fetching it again and replacing what it
// stored. The mark is taken off when the load's task ends, also when it is destroyed early.
class LoadInFlight {
  public:
    explicit LoadInFlight(const void* field) : field_(field) { Marks().insert(field_); }
    ~LoadInFlight() { Marks().erase(field_); }
    LoadInFlight(const LoadInFlight&) = delete;
    LoadInFlight& operator=(const LoadInFlight&) = delete;

    static bool Any(const void* field) { return Marks().contains(field); }

  private:
    static std::set<const void*>& Marks() {
        static std::set<const void*> marks;
        return marks;
    }
    const void* field_;
};

// Why a finished request brought no document body, or nothing when it brought one.
std::optional<std::string> ReplyFailure(const platform::HttpResult& result) {
    if (!result.transportOk) {
        return PrintableText(result.error);
    }
    if (!platform::IsSuccessStatus(result.status)) {
        return "the host answered with HTTP status " + std::to_string(result.status);
    }
    return std::nullopt;
}

// Reads a received document; nothing when it is refused, with `why` for the log line. Every
// member that kept its default gets a warning line of its own.
template <class Record>
std::optional<Record> ReadReply(std::optional<Record> (*read)(std::string_view, DocumentProblems&),
                                const std::string& body, const std::string& address,
                                std::string& why) {
    DocumentProblems problems;
    std::optional<Record> document = read(body, problems);
    if (!document) {
        why = "the document was refused: " + PrintableText(SummarizeProblems(problems.refusals));
        return std::nullopt;
    }
    for (const std::string& warning : problems.warnings) {
        engine::log::Warning("--->CONFIG " + PrintableText(address) + ": " +
                             PrintableText(warning));
    }
    return document;
}

}  // namespace

std::string DataManager::RemoteAddress(const std::string& androidPath,
                                       const std::string& iosPath) const {
    return configHost + (IsAndroid() ? androidPath : iosPath);
}

engine::Task DataManager::LoadConfig(std::function<void(bool)> onSuccess) {
    // Checked again after each wait: another waiter may have started its own load meanwhile.
    while (LoadInFlight::Any(&config)) {
        auto firstLoadEnded = [this] { return !LoadInFlight::Any(&config); };
        co_await engine::WaitUntil(firstLoadEnded);
    }
    if (config) {
        onSuccess(true);
        engine::log::Info("config ya fue cargado");
        co_return;
    }
    const LoadInFlight inFlight(&config);
    const std::string address = RemoteAddress(configAndroid, configIOS);
    std::shared_ptr<platform::HttpRequest> request;
    co_await Fetch(address, request);
    const platform::HttpResult& result = request->result();
    std::optional<std::string> why = ReplyFailure(result);
    std::optional<ModelConfig> document;
    if (!why) {
        why.emplace();
        document = ReadReply(&ReadConfigDocument, result.body, address, *why);
    }
    if (!document) {
        engine::log::Error("ERROR CARGANDO EL CONFIG: " + *why);
        onSuccess(false);
        co_return;
    }
    config = std::move(document);
    onSuccess(true);
}

engine::Task DataManager::LoadAdsConfig(std::function<void(bool)> onSuccess) {
    // Checked again after each wait: another waiter may have started its own load meanwhile.
    while (LoadInFlight::Any(&adsConfig)) {
        auto firstLoadEnded = [this] { return !LoadInFlight::Any(&adsConfig); };
        co_await engine::WaitUntil(firstLoadEnded);
    }
    if (adsConfig) {
        onSuccess(true);
        engine::log::Info("adsConfig ya fue cargado");
        co_return;
    }
    const LoadInFlight inFlight(&adsConfig);
    const std::string address = RemoteAddress(configAdsAndroid, configAdsIOS);
    std::shared_ptr<platform::HttpRequest> request;
    co_await Fetch(address, request);
    const platform::HttpResult& result = request->result();
    std::optional<std::string> why = ReplyFailure(result);
    std::optional<ModelAdsConfig> document;
    if (!why) {
        why.emplace();
        document = ReadReply(&ReadAdsConfigDocument, result.body, address, *why);
    }
    if (!document) {
        onSuccess(false);
        engine::log::Error("ERROR CARGANDO EL ADS CONFIG: " + *why);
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
    // Checked again after each wait: another waiter may have started its own load meanwhile.
    while (LoadInFlight::Any(&collection)) {
        auto firstLoadEnded = [this] { return !LoadInFlight::Any(&collection); };
        co_await engine::WaitUntil(firstLoadEnded);
    }
    if (collection) {
        onSuccess();
        engine::log::Info("collection ya fue cargado");
        co_return;
    }
    const LoadInFlight inFlight(&collection);
    const std::string address = RemoteAddress(configCollectionAndroid, configCollectionIOS);
    std::shared_ptr<platform::HttpRequest> request;
    co_await Fetch(address, request);
    const platform::HttpResult& result = request->result();
    std::optional<std::string> why = ReplyFailure(result);
    std::optional<ModelCollection> document;
    if (!why) {
        why.emplace();
        document = ReadReply(&ReadCollectionDocument, result.body, address, *why);
    }
    if (!document) {
        engine::log::Error("ERROR CARGANDO EL COLLECTION: " + *why);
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
        if (const std::optional<std::string> why = ReplyFailure(request->result())) {
            engine::log::Error("No se pudo leer el json de lenguajes: " + *why);
        } else {
            body = request->result().body;
        }
    } else if (std::error_code error; std::filesystem::is_regular_file(file, error)) {
        if (std::filesystem::file_size(file, error) > platform::kMaxReplyBytes) {
            engine::log::Error("No se pudo leer el json de lenguajes: it is larger than " +
                               std::to_string(platform::kMaxReplyBytes) + " bytes");
            onSuccess(false);
            co_return;
        }
        std::ifstream in(file, std::ios::binary);
        std::ostringstream contents;
        contents << in.rdbuf();
        if (in.bad()) {
            engine::log::Error("No se pudo leer el json de lenguajes: " + PrintableText(file));
        } else {
            body = contents.str();
        }
    } else if (std::filesystem::exists(file, error)) {
        // A folder or a special file; a FIFO would block the main loop.
        engine::log::Error("No se pudo leer el json de lenguajes: " + PrintableText(file) +
                           " is not a regular file");
    } else {
        engine::log::Error("No existe el json de lenguajes");
    }

    std::optional<Languages> languages;
    if (body) {
        std::string why;
        languages = ReadReply(&ReadLanguagesDocument, *body, file, why);
        if (!languages) {
            engine::log::Error("El json de lenguajes no es valido: " + why);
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
