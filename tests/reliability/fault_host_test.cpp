// The configuration loaders against a host showing every fault it can: each load fails once,
// with one log line, within the client's time limits, and stores nothing.
#include <gmock/gmock.h>

#include <chrono>
#include <optional>
#include <thread>

#include "backends/sdl/curl_http_client.h"
#include "core/data_manager.h"
#include "platform/services.h"
#include "support/headless_test.h"
#include "support/test_http_server.h"

namespace {

using testing_support::HostFault;

// Tight limits, so that the slow faults end quickly; the bound below follows from them.
desktop::HttpSettings Settings() {
    // The total limit of 3000 ms is the longest of the three, and the reporting bound is that
    // figure plus 4000 ms, so raising it here means raising it there as well.
    desktop::HttpSettings settings;
    settings.connectTimeoutMs = 2000;
    settings.stallTimeoutSeconds = 1;
    settings.totalTimeoutMs = 3000;
    settings.userAgent = "PelkoPlayroom/test";
    return settings;
}
// Every failure must be reported by then: the longest limit, plus room for a busy machine.
constexpr auto kReportedWithin = std::chrono::milliseconds(3000 + 4000);

// An empty component that gives the coroutines an owner, so that stepping the engine's frames
// drives the loads.
class Loader : public engine::Component {};

// A fault, or nothing for an address where no host listens.
using Row = std::optional<HostFault>;

class FaultHostTest : public testing_support::HeadlessTest,
                      public testing::WithParamInterface<Row> {
  protected:
    // Copies the installed services and swaps in the real curl client, leaving the others as the
    // headless fixture set them. Polling at each frame start lets transfers progress while the
    // test steps frames.
    FaultHostTest() {
        platform::Services withNetwork = platform::Installed();
        withNetwork.http = &http;
        platform::Install(withNetwork);
        engine().OnFrameStart([this] { http.Poll(); });
    }

    // Counts by prefix, so the text after the colon may differ from fault to fault. The config
    // prefix does not match the ads line, because "ADS" comes before "CONFIG" there.
    int Failures(const std::string& prefix) const {
        int count = 0;
        for (const std::string& line : logs.Lines()) {
            count += line.starts_with(prefix) ? 1 : 0;
        }
        return count;
    }

    // Members are destroyed in reverse order, so the client goes before the host it may still be
    // talking to.
    testing_support::TestHttpServer host;
    desktop::CurlHttpClient http{Settings()};
    pelko::DataManager& data = pelko::DataManager::Manager();
    Loader& loader = Object("Splash").AddComponent<Loader>();
};

TEST_P(FaultHostTest, EachLoaderFailsOnceInTimeAndStoresNothing) {
    if (GetParam()) {
        // All three paths get the same fault, and before the host starts, so no request can meet
        // an unprepared path.
        for (const std::string& path :
             {data.configIOS, data.configAdsIOS, data.configCollectionIOS}) {
            host.ServeFault(path, *GetParam());
        }
        host.Start();
        data.configHost = host.url();
    } else {
        data.configHost = testing_support::RefusedUrl();
    }
    // Each callback adds an entry instead of overwriting a flag, so a second report shows as a
    // second element.
    std::vector<bool> config, ads;
    int collection = 0;
    const auto start = std::chrono::steady_clock::now();
    loader.StartCoroutine(data.LoadConfig([&](bool ok) { config.push_back(ok); }));
    loader.StartCoroutine(data.LoadAdsConfig([&](bool ok) { ads.push_back(ok); }));
    loader.StartCoroutine(data.GetCollectionConfig([&] { ++collection; }));
    // The collection's callback takes no result and stays silent on failure, so its log line is
    // the sign that this load has ended.
    const auto reported = [&] {
        return !config.empty() && !ads.empty() && Failures("ERROR CARGANDO EL COLLECTION: ") > 0;
    };
    // Waits up to 14 s, twice the 7 s bound: a load that ends late then fails the time check,
    // while one that never ends fails the assertion. The sleep is needed because the client's
    // limits run in real time.
    while (!reported() && std::chrono::steady_clock::now() - start < 2 * kReportedWithin) {
        driver.Step();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // Taken before the extra frames, so that their 60 ms or more do not count against the bound.
    const auto elapsed = std::chrono::steady_clock::now() - start;
    // A few more frames, so that a second report would have had its chance.
    for (int i = 0; i < 30; ++i) {
        driver.Step();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    ASSERT_TRUE(reported()) << "a load never reported";
    EXPECT_LT(elapsed, kReportedWithin);
    EXPECT_THAT(config, testing::ElementsAre(false));
    EXPECT_THAT(ads, testing::ElementsAre(false));
    EXPECT_EQ(collection, 0) << "the collection calls back only on success";
    EXPECT_EQ(Failures("ERROR CARGANDO EL CONFIG: "), 1);
    EXPECT_EQ(Failures("ERROR CARGANDO EL ADS CONFIG: "), 1);
    EXPECT_EQ(Failures("ERROR CARGANDO EL COLLECTION: "), 1);
    // The members are checked as well as the callbacks, since a load could report failure and
    // still leave half-read data behind.
    EXPECT_FALSE(data.config.has_value());
    EXPECT_FALSE(data.adsConfig.has_value());
    EXPECT_FALSE(data.collection.has_value());
    EXPECT_TRUE(data.adsConfigParameters.empty());
    EXPECT_FALSE(data.ShowBanner());
}

const Row kRows[] = {
    std::nullopt,
    HostFault::NotFoundHtml,
    HostFault::NotFoundJson,
    HostFault::ServerErrorHtml,
    HostFault::ServerErrorJson,
    HostFault::InvalidJson,
    HostFault::WrongTypes,
    HostFault::Stall,
    HostFault::Trickle,
    HostFault::EndlessBody,
    HostFault::HugeWithLength,
    HostFault::HugeWithoutLength,
    HostFault::GzipBomb,
    HostFault::EndlessHeaders,
    HostFault::RedirectLoop,
    HostFault::RedirectToFile,
    HostFault::RedirectToPlainHttp,
    HostFault::DeepNesting,
    HostFault::HugeNumbers,
    HostFault::InvalidUtf8,
};

INSTANTIATE_TEST_SUITE_P(EveryFault, FaultHostTest, testing::ValuesIn(kRows),
                         [](const testing::TestParamInfo<Row>& row) {
                             // The row without a fault has no HostFault to name, so it gets its
                             // own label. Test names must be unique and made of letters, digits or
                             // underscores.
                             return std::string(row.param ? HostFaultName(*row.param) : "Refused");
                         });

}  // namespace
