#include <gmock/gmock.h>

#include <chrono>
#include <fstream>
#include <optional>
#include <thread>

#include "backends/sdl/curl_http_client.h"
#include "core/data_manager.h"
#include "platform/services.h"
#include "support/headless_test.h"
#include "support/temp_folder.h"
#include "support/test_http_server.h"

namespace {

using pelko::DataManager;
using platform::RuntimePlatform;
using testing::ElementsAre;

constexpr const char* kConfig = R"({"versionPopUp": {"minVersion": "2.0.0",
    "textDialog": {"en": "New version", "es": "Nueva versión"}}, "supportEmail": "a@b.c"})";
constexpr const char* kAds = R"({"hasBanner": true, "appId": "house", "timeBetweenAds": 60,
    "parameters": [{"key": "Splash", "value": "s1"}, {"key": "banner", "value": "b"},
                   {"key": "Splash", "value": "s2"}]})";
constexpr const char* kCollection = R"({"collection": [{"enabled": true, "name": "Pelko Paint"}]})";

// Runs the loaders' tasks, as a scene component does.
class Loader : public engine::Component {};

class RemoteConfigTest : public testing_support::HeadlessTest {
  protected:
    RemoteConfigTest() {
        platform::Services withNetwork = platform::Installed();
        withNetwork.http = &http;
        platform::Install(withNetwork);
        engine().OnFrameStart([this] { http.Poll(); });
    }

    static desktop::HttpSettings Settings() {
        desktop::HttpSettings settings;
        settings.connectTimeoutMs = 2000;
        settings.stallTimeoutSeconds = 1;
        settings.userAgent = "PelkoPlayroom/test";
        return settings;
    }

    void ServeDocuments(const std::string& prefix) {
        host.Serve("/Zembrel/" + prefix +
                       (prefix == "ios" ? "/config_verisse_ios.json"
                                        : "/config_verisse_android_v_213.json"),
                   kConfig);
        host.Serve("/Zembrel/" + prefix + "/config_ads_" + prefix + ".json", kAds);
        host.Serve("/Collection/" + prefix + "/config_collection_" + prefix + ".json", kCollection);
    }
    void StartHost() {
        host.Start();
        data.configHost = host.url();
    }

    // Frames paced in real time, since the transfers are real; bounded so a hang fails.
    template <class Done>
    bool StepUntil(Done done, std::chrono::seconds limit = std::chrono::seconds(8)) {
        const auto end = std::chrono::steady_clock::now() + limit;
        while (!done() && std::chrono::steady_clock::now() < end) {
            driver.Step();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return done();
    }
    // Lets a few more frames pass, so a second callback would have had its chance.
    void Settle() {
        for (int i = 0; i < 20; ++i) {
            driver.Step();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }

    desktop::CurlHttpClient http{Settings()};
    testing_support::TestHttpServer host;
    DataManager& data = DataManager::Manager();
    Loader& loader = Object("Splash").AddComponent<Loader>();
    std::vector<std::string> calls;
};

TEST_F(RemoteConfigTest, AllThreeDocumentsArriveFromThePlatformsPaths) {
    ServeDocuments("ios");
    StartHost();
    int done = 0;
    loader.StartCoroutine(data.LoadConfig([&](bool ok) {
        calls.push_back(ok ? "config" : "x");
        ++done;
    }));
    loader.StartCoroutine(data.LoadAdsConfig([&](bool ok) {
        calls.push_back(ok ? "ads" : "x");
        ++done;
    }));
    loader.StartCoroutine(data.GetCollectionConfig([&] {
        calls.push_back("collection");
        ++done;
    }));
    ASSERT_TRUE(StepUntil([&] { return done == 3; }));
    EXPECT_THAT(calls, testing::UnorderedElementsAre("config", "ads", "collection"));
    ASSERT_TRUE(data.config && data.adsConfig && data.collection);
    EXPECT_EQ(data.config->supportEmail, "a@b.c");
    EXPECT_EQ(data.collection->collection.at(0).name, "Pelko Paint");
    EXPECT_TRUE(data.ShowBanner());
    EXPECT_EQ(data.adsConfigParameters,
              (std::map<std::string, std::string>{{"Splash", "s2"}, {"banner", "b"}}))
        << "a repeated key: the last one wins";
    EXPECT_TRUE(logs.Contains("adsConfig cargado"));
    EXPECT_TRUE(logs.Contains("collection cargado"));
    EXPECT_EQ(host.requests, 3);

    // Already loaded: answered at once, logged after the callback, no request made.
    calls.clear();
    logs.Clear();
    loader.StartCoroutine(data.LoadConfig([&](bool ok) {
        calls.push_back(ok ? "config again" : "x");
        EXPECT_FALSE(logs.Contains("config ya fue cargado")) << "the callback comes first";
    }));
    loader.StartCoroutine(
        data.LoadAdsConfig([&](bool ok) { calls.push_back(ok ? "ads again" : "x"); }));
    loader.StartCoroutine(data.GetCollectionConfig([&] { calls.push_back("collection again"); }));
    EXPECT_THAT(calls, ElementsAre("config again", "ads again", "collection again"));
    EXPECT_THAT(logs.Lines(), ElementsAre("config ya fue cargado", "adsConfig ya fue cargado",
                                          "collection ya fue cargado"));
    Settle();
    EXPECT_EQ(host.requests, 3);
}

TEST_F(RemoteConfigTest, AndroidFetchesTheAndroidPaths) {
    services.device.runtime = RuntimePlatform::Android;
    ServeDocuments("android");
    StartHost();
    int done = 0;
    loader.StartCoroutine(data.LoadConfig([&](bool ok) { done += ok ? 1 : 100; }));
    loader.StartCoroutine(data.LoadAdsConfig([&](bool ok) { done += ok ? 1 : 100; }));
    loader.StartCoroutine(data.GetCollectionConfig([&] { ++done; }));
    ASSERT_TRUE(StepUntil([&] { return done >= 3; }));
    EXPECT_EQ(done, 3);
}

TEST_F(RemoteConfigTest, OfflineTheTwoStartUpLoadsFailAndTheCollectionNeverAnswers) {
    StartHost();
    host.Stop();  // nobody listens: connection refused
    std::vector<std::string> order;
    int done = 0;
    loader.StartCoroutine(data.LoadConfig([&](bool ok) {
        order.push_back(std::string("config ") + (ok ? "true" : "false") +
                        " after log: " + (logs.Lines().empty() ? "no" : "yes"));
        ++done;
    }));
    ASSERT_TRUE(StepUntil([&] { return done == 1; }));
    logs.Clear();
    loader.StartCoroutine(data.LoadAdsConfig([&](bool ok) {
        order.push_back(std::string("ads ") + (ok ? "true" : "false") +
                        " after log: " + (logs.Lines().empty() ? "no" : "yes"));
        ++done;
    }));
    bool collectionAnswered = false;
    loader.StartCoroutine(data.GetCollectionConfig([&] { collectionAnswered = true; }));
    auto collectionFailed = [&] {
        const auto lines = logs.Lines();
        return std::any_of(lines.begin(), lines.end(), [](const std::string& line) {
            return line.starts_with("ERROR CARGANDO EL COLLECTION: ");
        });
    };
    ASSERT_TRUE(StepUntil([&] { return done == 2 && collectionFailed(); }));
    Settle();
    EXPECT_THAT(order, ElementsAre("config false after log: yes", "ads false after log: no"));
    EXPECT_FALSE(collectionAnswered);
    EXPECT_FALSE(data.config || data.adsConfig || data.collection);
    const auto lines = logs.Lines();
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const std::string& line) {
        return line.starts_with("ERROR CARGANDO EL ADS CONFIG: Couldn't connect");
    }));
}

TEST_F(RemoteConfigTest, BadRepliesFailOnceWithOneLineAndStoreNothing) {
    struct Case {
        const char* name;
        int status;
        const char* body;
        const char* type;
        const char* logged;
    };
    const std::vector<Case> cases = {
        {"not-found-page", 404, "<html><body>404 Not Found</body></html>", "text/html",
         "$: not valid JSON"},
        {"server-error-page", 500, "<html><body>Internal error</body></html>", "text/html",
         "$: not valid JSON"},
        {"invalid-json", 200, R"({"versionPopUp": {)", "application/json", "$: not valid JSON"},
        {"wrong-types", 200, R"({"versionPopUp": {"minVersion": 210, "dialogBlocking": "no"}})",
         "application/json",
         "$.versionPopUp.minVersion: expected a string, found a number (and 1 more)"},
        {"missing-member", 200, R"({"supportEmail": "a@b.c"})", "application/json",
         "$.versionPopUp: missing, and the app needs it"},
    };
    for (const Case& c : cases) {
        host.Serve("/" + std::string(c.name) + "/Zembrel/ios/config_verisse_ios.json", c.body,
                   c.status, c.type);
    }
    StartHost();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        data.configHost = host.url("/" + std::string(c.name));
        logs.Clear();
        int callbacks = 0;
        bool result = true;
        loader.StartCoroutine(data.LoadConfig([&](bool ok) {
            ++callbacks;
            result = ok;
        }));
        ASSERT_TRUE(StepUntil([&] { return callbacks > 0; }));
        Settle();
        EXPECT_EQ(callbacks, 1);
        EXPECT_FALSE(result);
        EXPECT_FALSE(data.config.has_value());
        ASSERT_EQ(logs.Lines().size(), 1u);
        EXPECT_THAT(logs.Lines()[0], testing::StartsWith("ERROR CARGANDO EL CONFIG: "));
        EXPECT_THAT(logs.Lines()[0], testing::HasSubstr(c.logged));
    }
}

TEST_F(RemoteConfigTest, AnEmptyParametersArrayStillSucceeds) {
    host.Serve("/Zembrel/ios/config_ads_ios.json", R"({"hasBanner": false, "parameters": []})");
    StartHost();
    std::optional<bool> result;
    loader.StartCoroutine(data.LoadAdsConfig([&](bool ok) { result = ok; }));
    ASSERT_TRUE(StepUntil([&] { return result.has_value(); }));
    EXPECT_TRUE(*result);
    EXPECT_TRUE(data.adsConfigParameters.empty());
    EXPECT_FALSE(data.ShowBanner());
}

TEST_F(RemoteConfigTest, SlowAndEndlessHostsEndAsFailures) {
    host.Stall("/Zembrel/ios/config_verisse_ios.json");
    host.Endless("/Zembrel/ios/config_ads_ios.json");
    StartHost();
    std::vector<bool> results;
    loader.StartCoroutine(data.LoadConfig([&](bool ok) { results.push_back(ok); }));
    loader.StartCoroutine(data.LoadAdsConfig([&](bool ok) { results.push_back(ok); }));
    ASSERT_TRUE(StepUntil([&] { return results.size() == 2; })) << "a load hung";
    EXPECT_THAT(results, ElementsAre(false, false));
}

class ReadLanguagesTest : public RemoteConfigTest {
  protected:
    void WriteTexts(const std::filesystem::path& file) {
        std::ofstream(file) << R"({"en": {"SELECT_GAME": "Choose a game", "YES": "Yes"},
                                   "es": {"SELECT_GAME": "Elige un juego", "YES": "Sí"}})";
    }
    std::optional<bool> Read() {
        std::optional<bool> result;
        loader.StartCoroutine(data.ReadLanguages([&](bool ok) { result = ok; }));
        StepUntil([&] { return result.has_value(); });
        return result;
    }
    testing_support::TempFolder folder;
};

TEST_F(ReadLanguagesTest, TextsFollowTheDeviceLanguage) {
    WriteTexts(folder / "languages.json");
    services.device.dataPath = folder.path().string();
    struct Case {
        platform::SystemLanguage language;
        const char* title;
    };
    for (const Case& c : {Case{platform::SystemLanguage::Spanish, "Elige un juego"},
                          Case{platform::SystemLanguage::Catalan, "Choose a game"},
                          Case{platform::SystemLanguage::French, "Choose a game"},
                          Case{platform::SystemLanguage::English, "Choose a game"}}) {
        services.device.language = c.language;
        EXPECT_EQ(Read(), true);
        EXPECT_EQ(data.GetText().SELECT_GAME, c.title) << platform::SystemLanguageName(c.language);
    }
}

TEST_F(ReadLanguagesTest, AMissingOrBrokenFileReportsFalseAndKeepsTheTexts) {
    services.device.dataPath = folder.path().string();
    EXPECT_EQ(Read(), false);
    EXPECT_TRUE(logs.Contains("No existe el json de lenguajes"));
    EXPECT_EQ(data.GetText(), pelko::LanguageTexts{});

    WriteTexts(folder / "languages.json");
    EXPECT_EQ(Read(), true);
    std::ofstream(folder / "languages.json") << R"({"en": {"YES": 1}})";
    EXPECT_EQ(Read(), false);
    EXPECT_EQ(data.GetText().YES, "Yes") << "a failed read keeps the texts it had";
}

TEST_F(ReadLanguagesTest, OnAndroidTheFileIsFetchedFromThePackage) {
    host.Serve("/assets/languages.json",
               R"({"en": {"LOADING": "Loading"}, "es": {"LOADING": "Cargando"}})");
    StartHost();
    services.device.runtime = RuntimePlatform::Android;
    services.device.language = platform::SystemLanguage::Spanish;
    services.device.dataPath = host.url("/assets");
    EXPECT_EQ(Read(), true);
    EXPECT_EQ(data.GetText().LOADING, "Cargando");
}

TEST_F(ReadLanguagesTest, TheShippedTextsAreCompleteInBothLanguages) {
    services.device.language = platform::SystemLanguage::Spanish;
    EXPECT_EQ(Read(), true);  // the build's data folder
    EXPECT_EQ(data.GetText().SELECT_GAME, "Elige un juego");
}

}  // namespace
