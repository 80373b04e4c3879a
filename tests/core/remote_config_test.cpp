/*
 * Loads the configuration, ads, collection and language documents over real HTTP from a server
 * running inside the test, and follows them into DataManager. A load is a coroutine started on a
 * component, and the client is polled at the start of each frame, so replies arrive only while a
 * test keeps stepping the driver. A typical test serves its documents, starts the host, which also
 * sets data.configHost, starts the loads and steps until their callbacks have run. Results are
 * judged by the callbacks, the stored documents, the log lines and the number of requests.
 */
#include <gmock/gmock.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <optional>
#include <thread>

#include "backends/sdl/curl_http_client.h"
#include "core/config_documents.h"
#include "core/data_manager.h"
#include "platform/services.h"
#include "support/headless_test.h"
#include "support/temp_folder.h"
#include "support/test_http_server.h"

namespace {

using pelko::DataManager;
using platform::RuntimePlatform;
using testing::ElementsAre;

// versionPopUp is the member the load cannot do without. The failure cases further down leave it
// out or give it the wrong type.
constexpr const char* kConfig = R"({"versionPopUp": {"minVersion": "2.0.0",
    "textDialog": {"en": "New version", "es": "Nueva versión"}}, "supportEmail": "a@b.c"})";
// "Splash" appears twice with different values, to show what the parameter map does with a
// repeated key.
constexpr const char* kAds = R"({"hasBanner": true, "appId": "house", "timeBetweenAds": 60,
    "parameters": [{"key": "Splash", "value": "s1"}, {"key": "banner", "value": "b"},
                   {"key": "Splash", "value": "s2"}]})";
constexpr const char* kCollection = R"({"collection": [{"enabled": true, "name": "Pelko Paint"}]})";

// Runs the loaders' tasks, as a scene component does.
class Loader : public engine::Component {};

class RemoteConfigTest : public testing_support::HeadlessTest {
  protected:
    RemoteConfigTest() {
        // Copies the installed services and replaces only the HTTP client, so preferences, device
        // and the rest stay those of the headless fixture.
        platform::Services withNetwork = platform::Installed();
        withNetwork.http = &http;
        platform::Install(withNetwork);
        // Without this poll no finished transfer would be handed over, and every load that needs
        // the network would wait until StepUntil gives up.
        engine().OnFrameStart([this] { http.Poll(); });
    }

    // Static because it is called while the fixture's members are still being initialised. The
    // limits are short so that a silent host fails well within the eight seconds StepUntil allows.
    static desktop::HttpSettings Settings() {
        desktop::HttpSettings settings;
        settings.connectTimeoutMs = 2000;
        settings.stallTimeoutSeconds = 1;
        settings.userAgent = "PelkoPlayroom/test";
        return settings;
    }

    // The prefix is "ios" or "android". The main document's name is chosen by hand because the
    // Android one has an extra version suffix, while the other two follow from the prefix, as in
    // config_ads_ios.json.
    void ServeDocuments(const std::string& prefix) {
        host.Serve("/Zembrel/" + prefix +
                       (prefix == "ios" ? "/config_verisse_ios.json"
                                        : "/config_verisse_android_v_213.json"),
                   kConfig);
        host.Serve("/Zembrel/" + prefix + "/config_ads_" + prefix + ".json", kAds);
        host.Serve("/Collection/" + prefix + "/config_collection_" + prefix + ".json", kCollection);
    }
    void StartHost() {
        // The host is started before its address is read, so that configHost is the address it
        // really listens on.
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
        // Asks once more, so a condition met by the very last step still counts when the time has
        // just run out.
        return done();
    }
    // Lets a few more frames pass, so a second callback would have had its chance.
    void Settle() {
        for (int i = 0; i < 20; ++i) {
            driver.Step();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }

    // The host outlives the client, which closes its kept connections first, as the app's
    // runtime does; a host stopped first would wait for them to time out.
    testing_support::TestHttpServer host;
    desktop::CurlHttpClient http{Settings()};
    DataManager& data = DataManager::Manager();
    // The manager only supplies coroutines; they need a live component to run on.
    Loader& loader = Object("Splash").AddComponent<Loader>();
    std::vector<std::string> calls;
};

TEST_F(RemoteConfigTest, AllThreeDocumentsArriveFromThePlatformsPaths) {
    // No runtime is set in this test, so the iOS paths are the ones used unless the device reports
    // Android.
    ServeDocuments("ios");
    StartHost();
    // Counts every callback, successful or not, so a failed load ends the wait early and shows as
    // "x" in calls.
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
    // The three transfers run at the same time and may finish in any order.
    EXPECT_THAT(calls, testing::UnorderedElementsAre("config", "ads", "collection"));
    // Asserted, because the optionals are dereferenced right below.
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
    // No frame has been stepped since the loads were started: a stored document is answered within
    // StartCoroutine itself, which also fixes the order.
    EXPECT_THAT(calls, ElementsAre("config again", "ads again", "collection again"));
    EXPECT_THAT(logs.Lines(), ElementsAre("config ya fue cargado", "adsConfig ya fue cargado",
                                          "collection ya fue cargado"));
    // Gives a stray request time to reach the host before the count is compared again.
    Settle();
    EXPECT_EQ(host.requests, 3);
}

TEST_F(RemoteConfigTest, AndroidFetchesTheAndroidPaths) {
    services.device.runtime = RuntimePlatform::Android;
    ServeDocuments("android");
    StartHost();
    int done = 0;
    // A success adds 1 and a failure 100. Three successes make exactly 3, while a single failure
    // jumps past 3, ends the wait at once and fails the comparison.
    loader.StartCoroutine(data.LoadConfig([&](bool ok) { done += ok ? 1 : 100; }));
    loader.StartCoroutine(data.LoadAdsConfig([&](bool ok) { done += ok ? 1 : 100; }));
    loader.StartCoroutine(data.GetCollectionConfig([&] { ++done; }));
    ASSERT_TRUE(StepUntil([&] { return done >= 3; }));
    EXPECT_EQ(done, 3);
}

TEST_F(RemoteConfigTest, OfflineTheTwoStartUpLoadsFailAndTheCollectionNeverAnswers) {
    // Started only to obtain an address, which then refuses connections once the host has stopped.
    StartHost();
    host.Stop();  // nobody listens: connection refused
    std::vector<std::string> order;
    int done = 0;
    loader.StartCoroutine(data.LoadConfig([&](bool ok) {
        // Notes whether the error line was already written when the callback ran. The two loads
        // differ in this: the configuration logs first and then calls back, the ads load calls
        // back first.
        order.push_back(std::string("config ") + (ok ? "true" : "false") +
                        " after log: " + (logs.Lines().empty() ? "no" : "yes"));
        ++done;
    }));
    ASSERT_TRUE(StepUntil([&] { return done == 1; }));
    // Removes the configuration's error line, which would otherwise count as one written by the
    // ads load.
    logs.Clear();
    loader.StartCoroutine(data.LoadAdsConfig([&](bool ok) {
        order.push_back(std::string("ads ") + (ok ? "true" : "false") +
                        " after log: " + (logs.Lines().empty() ? "no" : "yes"));
        ++done;
    }));
    bool collectionAnswered = false;
    loader.StartCoroutine(data.GetCollectionConfig([&] { collectionAnswered = true; }));
    // The collection load has no way to report failure to its caller, so the log line is the only
    // sign that it has ended.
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
    // The rows give up at different stages. 404 and 500 stop at the status, whatever the body
    // holds; 204 passes that check and then fails because an empty body is not JSON; the 200 rows
    // fail on syntax or on versionPopUp. The last column is only a part of the expected line.
    const std::vector<Case> cases = {
        {"not-found-page", 404, "<html><body>404 Not Found</body></html>", "text/html",
         "HTTP status 404"},
        {"server-error-page", 500, "<html><body>Internal error</body></html>", "text/html",
         "HTTP status 500"},
        // A valid document under an error status is an error page, not the configuration.
        {"server-error-json", 500, kConfig, "application/json", "HTTP status 500"},
        {"not-found-json", 404, kConfig, "application/json", "HTTP status 404"},
        {"no-content", 204, "", "application/json", "$: not valid JSON"},
        {"invalid-json", 200, R"({"versionPopUp": {)", "application/json", "$: not valid JSON"},
        {"mistyped-required", 200, R"({"versionPopUp": "2.0.0"})", "application/json",
         "$.versionPopUp: expected an object, found a string, and the app needs it"},
        {"missing-member", 200, R"({"supportEmail": "a@b.c"})", "application/json",
         "$.versionPopUp: missing, and the app needs it"},
        // Bytes from the server are escaped, not copied into the line.
        {"raw-bytes", 200, "{\"versionPopUp\": \"\xff\x1b[2J\"}", "application/json", "'\"\\xff'"},
    };
    for (const Case& c : cases) {
        // Each case gets a path prefix of its own, so one running host can serve them all and the
        // loop below only has to switch configHost.
        host.Serve("/" + std::string(c.name) + "/Zembrel/ios/config_verisse_ios.json", c.body,
                   c.status, c.type);
    }
    StartHost();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        data.configHost = host.url("/" + std::string(c.name));
        logs.Clear();
        int callbacks = 0;
        // Starts as true, so the expected false can only come from the callback.
        bool result = true;
        loader.StartCoroutine(data.LoadConfig([&](bool ok) {
            ++callbacks;
            result = ok;
        }));
        ASSERT_TRUE(StepUntil([&] { return callbacks > 0; }));
        Settle();
        EXPECT_EQ(callbacks, 1);
        EXPECT_FALSE(result);
        // The next case relies on this too: a stored configuration would be answered straight
        // away, without asking the host.
        EXPECT_FALSE(data.config.has_value());
        ASSERT_EQ(logs.Lines().size(), 1u);
        EXPECT_THAT(logs.Lines()[0], testing::StartsWith("ERROR CARGANDO EL CONFIG: "));
        EXPECT_THAT(logs.Lines()[0], testing::HasSubstr(c.logged));
        EXPECT_EQ(logs.Lines()[0].find_first_of("\xff\x1b"), std::string::npos);
    }
}

TEST_F(RemoteConfigTest, ARedirectsBytesAreEscapedInTheFailureLine) {
    // The target mixes a terminal escape sequence and a byte that is not valid UTF-8 into a scheme
    // the client refuses. The refused target is quoted in the error, which is how these bytes
    // could reach the log.
    host.Redirect("/Zembrel/ios/config_ads_ios.json", "gopher\x1b[2J\xff://host/");
    StartHost();
    std::optional<bool> result;
    loader.StartCoroutine(data.LoadAdsConfig([&](bool ok) { result = ok; }));
    ASSERT_TRUE(StepUntil([&] { return result.has_value(); }));
    EXPECT_FALSE(*result);
    const auto lines = logs.Lines();
    const auto failure = std::find_if(lines.begin(), lines.end(), [](const std::string& line) {
        return line.starts_with("ERROR CARGANDO EL ADS CONFIG: ");
    });
    // The iterator is dereferenced next, so the test has to stop here if the line was not found.
    ASSERT_NE(failure, lines.end());
    // The expected text contains the escapes as visible characters: the single byte 0x1b has
    // become a backslash followed by x1b.
    EXPECT_THAT(*failure, testing::HasSubstr("redirect refused: \"gopher\\x1b[2J\\xff://"));
    EXPECT_EQ(failure->find_first_of("\x1b\xff"), std::string::npos) << *failure;
}

TEST_F(RemoteConfigTest, AMistypedMemberKeepsItsDefaultWithOneWarningAndTheLoadSucceeds) {
    // "hasInterstitial" holds the string "true" instead of a boolean. Only that member falls back
    // to its default; hasBanner is still taken from the document, as the ShowBanner check shows.
    host.Serve("/Zembrel/ios/config_ads_ios.json",
               R"({"hasBanner": true, "hasInterstitial": "true",
                   "parameters": [{"key": "banner", "value": "b"}]})");
    // The wrong type sits in one member of the first entry. The entry itself is kept, so the list
    // still has two.
    host.Serve("/Collection/ios/config_collection_ios.json",
               R"({"collection": [{"name": "A", "released": 1}, {"name": "B"}]})");
    StartHost();
    std::optional<bool> ads;
    bool collectionLoaded = false;
    loader.StartCoroutine(data.LoadAdsConfig([&](bool ok) { ads = ok; }));
    loader.StartCoroutine(data.GetCollectionConfig([&] { collectionLoaded = true; }));
    ASSERT_TRUE(StepUntil([&] { return ads.has_value() && collectionLoaded; }));
    EXPECT_TRUE(*ads);
    EXPECT_TRUE(data.ShowBanner());
    ASSERT_TRUE(data.collection);
    EXPECT_EQ(data.collection->collection.size(), 2u);
    std::vector<std::string> warnings;
    // Picks out the warnings by their wording, as the log also holds the ordinary lines of both
    // loads.
    for (const std::string& line : logs.Lines()) {
        if (line.find("keeps its default") != std::string::npos) {
            warnings.push_back(line);
        }
    }
    ASSERT_EQ(warnings.size(), 2u) << "one line per mistyped member";
    // Compared without order because the two loads finish independently. Each warning names the
    // document and the exact place in it, down to the index of the array entry.
    EXPECT_THAT(warnings, testing::UnorderedElementsAre(
                              testing::HasSubstr("config_ads_ios.json: $.hasInterstitial: "
                                                 "expected true or false, found a string"),
                              testing::HasSubstr("config_collection_ios.json: "
                                                 "$.collection[0].released: expected")));
}

TEST_F(RemoteConfigTest, TwoLoadsInFlightFetchOnceAndNeverReplaceTheStoredDocument) {
    // Every request gets a different document, so a second fetch would show.
    // Counted on the host's worker threads, which answer the three documents at once.
    std::atomic<int> served = 0;
    // Makes a route handler that answers with the given document after putting the number of the
    // request in place of each "#". The pointer is copied into the handler, so the text must
    // outlive it, as the literals passed below do.
    auto numbered = [&served](const char* document) {
        return [&served, document](const httplib::Request&, httplib::Response& response) {
            // Taken once per request, so both "#" of the ads document get the same number and can
            // be compared later.
            const int number = ++served;
            std::string body = document;
            for (std::size_t at; (at = body.find('#')) != std::string::npos;) {
                body.replace(at, 1, std::to_string(number));
            }
            response.set_content(body, "application/json");
        };
    };
    host.server().Get("/Zembrel/ios/config_verisse_ios.json",
                      numbered(R"({"versionPopUp": {}, "supportEmail": "#"})"));
    host.server().Get(
        "/Zembrel/ios/config_ads_ios.json",
        numbered(R"({"appId": "#", "parameters": [{"key": "banner", "value": "#"}]})"));
    host.server().Get("/Collection/ios/config_collection_ios.json",
                      numbered(R"({"collection": [{"name": "#"}]})"));
    StartHost();
    int configCalls = 0, adsCalls = 0, collectionCalls = 0;
    // Both rounds start before any frame is stepped, so the second load of each document finds the
    // first still in flight and has to wait for it.
    for (int i = 0; i < 2; ++i) {
        loader.StartCoroutine(data.LoadConfig([&](bool ok) { configCalls += ok ? 1 : 100; }));
        loader.StartCoroutine(data.LoadAdsConfig([&](bool ok) { adsCalls += ok ? 1 : 100; }));
        loader.StartCoroutine(data.GetCollectionConfig([&] { ++collectionCalls; }));
    }
    ASSERT_TRUE(
        StepUntil([&] { return configCalls >= 2 && adsCalls >= 2 && collectionCalls >= 2; }));
    Settle();
    // Exactly 2 means two successes and no extra callback, since a failure would have added 100.
    EXPECT_EQ(configCalls, 2);
    EXPECT_EQ(adsCalls, 2);
    EXPECT_EQ(collectionCalls, 2);
    EXPECT_EQ(served.load(), 3) << "each document fetched once";
    ASSERT_TRUE(data.config && data.adsConfig && data.collection);
    // Both values were filled from one request number. Had a second fetch replaced the document
    // but not the map, or the reverse, the numbers would differ.
    EXPECT_EQ(data.adsConfig->appId, data.adsConfigParameters.at("banner"))
        << "the parameters belong to the stored document";
    // The waiting loads finish through the same path as a load of a stored document, and so leave
    // the same line.
    EXPECT_TRUE(logs.Contains("config ya fue cargado"));
    EXPECT_TRUE(logs.Contains("adsConfig ya fue cargado"));
    EXPECT_TRUE(logs.Contains("collection ya fue cargado"));
}

TEST_F(RemoteConfigTest, ALoadWaitingOnAFailedOneFetchesForItself) {
    int served = 0;
    host.server().Get("/Zembrel/ios/config_verisse_ios.json",
                      [&served](const httplib::Request&, httplib::Response& response) {
                          ++served;
                          // Only the first request fails. The body is valid either way, so the
                          // status alone decides.
                          response.status = served == 1 ? 503 : 200;
                          response.set_content(kConfig, "application/json");
                      });
    StartHost();
    std::vector<bool> results;
    // All three are in flight together. The first gets the 503 and reports false; the second then
    // sends the second request and succeeds; the third finds the document stored. That gives
    // false, true, true with two requests.
    for (int i = 0; i < 3; ++i) {
        loader.StartCoroutine(data.LoadConfig([&](bool ok) { results.push_back(ok); }));
    }
    ASSERT_TRUE(StepUntil([&] { return results.size() >= 3; }));
    Settle();
    EXPECT_THAT(results, ElementsAre(false, true, true));
    EXPECT_EQ(served, 2) << "the first waiter fetches, the second answers from what it stored";
    EXPECT_TRUE(logs.Contains("ERROR CARGANDO EL CONFIG: the host answered with HTTP status 503"));
}

TEST_F(RemoteConfigTest, AnEmptyParametersArrayStillSucceeds) {
    // The array is present but empty. That counts as a successful load with an empty map, so code
    // looking up a parameter has to cope with not finding it.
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
    // Neither reply ever completes, so both loads depend on the client giving up by itself and
    // reporting a failure.
    host.Stall("/Zembrel/ios/config_verisse_ios.json");
    host.Endless("/Zembrel/ios/config_ads_ios.json");
    StartHost();
    std::vector<bool> results;
    loader.StartCoroutine(data.LoadConfig([&](bool ok) { results.push_back(ok); }));
    loader.StartCoroutine(data.LoadAdsConfig([&](bool ok) { results.push_back(ok); }));
    ASSERT_TRUE(StepUntil([&] { return results.size() == 2; })) << "a load hung";
    EXPECT_THAT(results, ElementsAre(false, false));
}

// Builds on the network fixture because the language file is read from a folder on most platforms
// but fetched over HTTP on Android. Either way services.device.dataPath says where it is.
class ReadLanguagesTest : public RemoteConfigTest {
  protected:
    void WriteTexts(const std::filesystem::path& file) {
        // The stream is a temporary that closes at the end of this statement, so the file is
        // complete before a read can start.
        std::ofstream(file) << R"({"en": {"SELECT_GAME": "Choose a game", "YES": "Yes"},
                                   "es": {"SELECT_GAME": "Elige un juego", "YES": "Sí"}})";
    }
    // Gives an empty optional when the read did not answer in time. That equals neither true nor
    // false, so a hang fails the comparison instead of passing for a failed read.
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
        // Read again after each change of language; the new texts replace those of the previous
        // round.
        EXPECT_EQ(Read(), true);
        EXPECT_EQ(data.GetText().SELECT_GAME, c.title) << platform::SystemLanguageName(c.language);
    }
}

TEST_F(ReadLanguagesTest, AMissingOrBrokenFileReportsFalseAndKeepsTheTexts) {
    services.device.dataPath = folder.path().string();
    // The folder is still empty, so this is the missing file, reported as false like the broken
    // one further down.
    EXPECT_EQ(Read(), false);
    EXPECT_TRUE(logs.Contains("No existe el json de lenguajes"));
    EXPECT_EQ(data.GetText(), pelko::LanguageTexts{});

    WriteTexts(folder / "languages.json");
    EXPECT_EQ(Read(), true);
    // Cut off after a complete "en" part. Its "Yes!" must not be taken over, because a document
    // that does not parse as a whole changes nothing.
    std::ofstream(folder / "languages.json") << R"({"en": {"YES": "Yes!"}, "es": )";
    EXPECT_EQ(Read(), false);
    EXPECT_EQ(data.GetText().YES, "Yes") << "a failed read keeps the texts it had";

    // Past the limit the app takes from its host, the file is not read at all.
    std::ofstream(folder / "languages.json")
        << R"({"en": {"YES": "Big"}, "es": {"YES": "Big"}, "padding": ")"
        << std::string(platform::kMaxReplyBytes, ' ') << R"("})";
    // The spaces alone reach the limit and the text around them exceeds it. The content is
    // otherwise well formed, so the size is what makes the read fail.
    EXPECT_EQ(Read(), false);
    EXPECT_EQ(data.GetText().YES, "Yes");
}

TEST_F(ReadLanguagesTest, OnAndroidTheFileIsFetchedFromThePackage) {
    host.Serve("/assets/languages.json",
               R"({"en": {"LOADING": "Loading"}, "es": {"LOADING": "Cargando"}})");
    host.Serve("/gone/languages.json", R"({"en": {"LOADING": "Gone"}, "es": {"LOADING": "Ido"}})",
               410);
    StartHost();
    // With this runtime dataPath is treated as an address to fetch from, so it is set to a path on
    // the test host.
    services.device.runtime = RuntimePlatform::Android;
    services.device.language = platform::SystemLanguage::Spanish;
    services.device.dataPath = host.url("/assets");
    EXPECT_EQ(Read(), true);
    EXPECT_EQ(data.GetText().LOADING, "Cargando");

    // The second document is valid too, but comes with status 410. "Ido" in the texts would mean
    // that the body of an error reply had been used.
    services.device.dataPath = host.url("/gone");
    EXPECT_EQ(Read(), false) << "a valid body under an error status is not the texts";
    EXPECT_TRUE(logs.Contains(
        "No se pudo leer el json de lenguajes: the host answered with HTTP status 410"));
    EXPECT_EQ(data.GetText().LOADING, "Cargando");
}

TEST_F(ReadLanguagesTest, TheShippedTextsAreCompleteInBothLanguages) {
    services.device.language = platform::SystemLanguage::Spanish;
    EXPECT_EQ(Read(), true);  // the build's data folder
    EXPECT_EQ(data.GetText().SELECT_GAME, "Elige un juego");
    // Covers both the copy the app reads at run time and the one in the source tree, so a gap in
    // either is found and the failure names the file.
    for (const std::string& file : {platform::DeviceInfo().streamingDataPath() + "/languages.json",
                                    std::string(PELKO_SOURCE_DATA_FOLDER) + "/languages.json"}) {
        // Opened in binary mode so that the check sees the bytes exactly as they are stored.
        std::ifstream in(file, std::ios::binary);
        ASSERT_TRUE(in) << file;
        const std::string text{std::istreambuf_iterator<char>(in), {}};
        // The check returns a list of what it finds wrong, so a complete file gives an empty one.
        EXPECT_THAT(pelko::CheckLanguagesComplete(text), testing::IsEmpty()) << file;
    }
}

}  // namespace
