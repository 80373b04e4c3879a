// pelko: the app's entry point. Until the desktop window exists it runs a scripted session
// without a window against the real desktop stores, and prints what the session did. The
// configuration documents come from the embedded host on a loopback port, unless
// --config-host names another.
#include <CLI/CLI.hpp>
#include <cstdio>
#include <iostream>
#include <optional>
#include <string>

#include "app/live_session.h"
#include "app/scripted_session.h"
#include "app/window_session.h"
#include "backends/confighost/static_file_server.h"
#include "backends/sdl/desktop_services.h"
#include "backends/sdl/xdg_paths.h"
#include "core/analytics_manager.h"
#include "core/data_manager.h"
#include "engine/log.h"
#include "engine/random.h"
#include "pelko_build_info.h"
#include "scenes/toolkit/toolkit_demo.h"

namespace {

void PrintAnalytics(const desktop::SqliteAnalyticsSdk& analytics, bool thisSessionOnly) {
    const auto events = analytics.Events(thisSessionOnly);
    std::cout << (thisSessionOnly ? "Analytics reported in this session" : "Analytics record")
              << ": " << events.size() << " event" << (events.size() == 1 ? "" : "s") << "\n";
    for (const auto& event : events) {
        std::cout << "  " << event.recordedAt << "  " << event.session.substr(0, 8) << "  "
                  << event.kind << "  " << event.name << "\n";
    }
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{std::string(PELKO_PRODUCT_NAME) + " " + PELKO_VERSION};
    std::string userFolder = desktop::UserDataFolder().string();
    std::string dataFolder = PELKO_DATA_FOLDER;
    std::string configHost;
    std::optional<std::uint64_t> seed;
    bool printAnalytics = false;
    std::optional<bool> consent;
    app.add_option("--user-data", userFolder, "Folder for preferences and the analytics record")
        ->capture_default_str();
    app.add_option("--data", dataFolder, "The app's read-only data folder")->capture_default_str();
    app.add_option("--seed", seed, "Seed of the random generator, to replay a run");
    app.add_option("--config-host", configHost,
                   "Base address of a configuration host (https://..., or http:// to this "
                   "computer) instead of the embedded one");
    app.add_option("--analytics-consent", consent,
                   "Store a grown-up's analytics answer (true or false) before the session");
    app.add_flag("--print-analytics", printAnalytics,
                 "Print every analytics event recorded so far, then exit");
    bool talk = false;
    double talkSeconds = 0.0;
    bool tuningPanel = false;
    app.add_flag("--talk", talk,
                 "Run the talking scene in real time with the microphone and speakers");
    app.add_option("--talk-seconds", talkSeconds, "With --talk: stop after this many seconds");
    app.add_flag("--tuning-panel", tuningPanel, "Show the voice loop's tuning panel");
    bool windowed = false;
    pelko::WindowSessionOptions window;
    window.firstScene = pelko::demo::kToolkitDemoScene;
    app.add_flag("--window", windowed, "Open the desktop window (the toolkit demonstration)");
    app.add_option("--scene", window.firstScene, "With --window: the scene to open")
        ->capture_default_str();
    app.add_option("--frames", window.frames, "With --window: stop after this many frames");
    app.add_option("--screenshot", window.screenshot,
                   "With --window and --frames: write the last frame as a PNG file");
    app.add_option("--font", window.fontFile, "TrueType font for texts")->capture_default_str();
    app.add_option("--width", window.width, "With --window: its width in pixels")
        ->capture_default_str();
    app.add_option("--height", window.height, "With --window: its height in pixels")
        ->capture_default_str();
    CLI11_PARSE(app, argc, argv);

    desktop::DesktopServices services(dataFolder, userFolder);
    if (printAnalytics) {
        PrintAnalytics(services.analytics, false);
        return 0;
    }
    if (consent) {
        pelko::AnalyticsManager::Manager().ToggleAnalytics(*consent);
    }
    engine::log::Info(std::string(PELKO_PRODUCT_NAME) + " " + PELKO_VERSION + ", user data in " +
                      userFolder);
    confighost::StaticFileServer embeddedHost(dataFolder);
    if (configHost.empty()) {
        if (embeddedHost.Start()) {
            configHost = embeddedHost.baseUrl();
        }
    }
    while (configHost.ends_with('/')) {
        configHost.pop_back();
    }
    pelko::DataManager::Manager().configHost = configHost;
    if (windowed) {
        window.tuningPanel = tuningPanel;
        return pelko::RunWindowSession(window);
    }
    if (talk) {
        return pelko::RunLiveSession({"TalkingScene", talkSeconds, tuningPanel});
    }
    const auto result = pelko::RunScriptedSession(seed.value_or(engine::Random::FreshSeed()));
    std::cout << "Session " << (result.finished ? "finished" : "did not finish") << " after "
              << result.frames << " frames (" << result.seconds << " s of app time)\n";
    PrintAnalytics(services.analytics, true);
    return result.finished ? 0 : 1;
}
