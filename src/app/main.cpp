// pelko: the app's entry point. Without options it is the app: its window opens on the splash,
// with the microphone, the speakers and the user's own data folder. --demo runs the scripted
// demonstration instead, without a window, on stores in a temporary folder, and prints what the
// session did. The configuration documents come from the embedded host on a loopback port,
// unless --config-host names another. One instance runs per data folder.
#include <CLI/CLI.hpp>
#include <cstdio>
#include <iostream>
#include <optional>
#include <string>

#include "app/live_session.h"
#include "app/qa_counter.h"
#include "app/scripted_session.h"
#include "app/window_session.h"
#include "backends/confighost/static_file_server.h"
#include "backends/sdl/desktop_services.h"
#include "backends/sdl/instance_lock.h"
#include "backends/sdl/xdg_paths.h"
#include "core/analytics_manager.h"
#include "core/data_manager.h"
#include "engine/log.h"
#include "engine/random.h"
#include "pelko_build_info.h"
#include "scenes/splash/splash_scene.h"

namespace {

// Exit status of a start refused because another instance uses the data folder.
constexpr int kAlreadyRunning = 3;

// Prints a count, then one line per event with its time, the first eight characters of its
// session, its kind and its name.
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

// The order after parsing matters: the user folder is settled first, then its lock is taken, then
// the services are built on it, and only then does one of the modes run. The codes returned here
// are 1 for a failed run, 2 for a misused QA option and 3 for a folder already in use; the live
// and window sessions return their own.
int main(int argc, char** argv) {
    CLI::App app{std::string(PELKO_PRODUCT_NAME) + " " + PELKO_VERSION};
    std::string userFolder = desktop::UserDataFolder().string();
    std::string dataFolder = desktop::AppDataFolder().string();
    std::string configHost;
    // Only the demonstration reads this; the monkey has a seed option of its own.
    std::optional<std::uint64_t> seed;
    bool printAnalytics = false;
    // Three states: unset leaves the stored answer alone, while true and false are both written
    // further down.
    std::optional<bool> consent;
    // The option is kept because `userFolder` has a default value: only count() tells whether a
    // folder was named, and both --demo and --qa-count-preferences depend on that.
    auto* userOption =
        app.add_option("--user-data", userFolder,
                       "Folder for preferences and the analytics record (--demo uses a "
                       "temporary one unless this is given)")
            ->capture_default_str();
    app.add_option("--data", dataFolder, "The app's read-only data folder")->capture_default_str();
    app.add_option("--seed", seed, "Seed of the random generator, to replay a run");
    app.add_option("--config-host", configHost,
                   "Base address of a configuration host (https://..., or http:// to this "
                   "computer) instead of the embedded one");
    app.add_option("--analytics-consent", consent,
                   "For testing: store a grown-up's analytics answer (true or false) and mark "
                   "the first-run questions as answered, so the splash skips them");
    app.add_flag("--print-analytics", printAnalytics,
                 "Print every analytics event recorded so far, then exit");
    bool talk = false;
    double talkSeconds = 0.0;
    bool tuningPanel = false;
    auto* talkFlag = app.add_flag(
        "--talk", talk, "Run the talking scene in real time with the microphone and speakers");
    // Stays 0 when not given, which the live session takes as no time limit.
    app.add_option("--talk-seconds", talkSeconds, "With --talk: stop after this many seconds");
    app.add_flag("--tuning-panel", tuningPanel, "Show the voice loop's tuning panel");
    bool demo = false;
    auto* demoFlag = app.add_flag(
        "--demo", demo, "Run the scripted demonstration without a window and print what it did");
    bool windowed = false;
    pelko::WindowSessionOptions window;
    // Set before --scene is registered, so that capture_default_str shows the splash as the
    // default in the help.
    window.firstScene = pelko::kSplashScene;
    app.add_flag("--window", windowed, "Open the desktop window (what runs without options)")
        ->excludes(demoFlag)
        ->excludes(talkFlag);
    // With the two exclusions above, any pair of --window, --demo and --talk is refused while
    // parsing, so the branches at the end need not rank them.
    demoFlag->excludes(talkFlag);
    app.add_option("--scene", window.firstScene,
                   "In the window: the scene to open instead of the splash (ToolkitDemo, "
                   "TalkingScene, ...)")
        ->capture_default_str();
    app.add_option("--frames", window.frames, "In the window: stop after this many frames");
    app.add_option("--tour", window.tourFolder,
                   "Walk through every scene by scripted touches (QA), writing a screenshot per "
                   "step and tour.log into this folder; exits with 1 if a step does not happen");
    app.add_option("--screenshot", window.screenshot,
                   "With --frames: write the last frame as a PNG file");
    app.add_flag("--fps", window.fpsDisplay, "In the window: show the frame rate in every scene");
    app.add_option("--camera", window.camera,
                   "\"test\": photo scenes film a test pattern instead of the real cameras");
    app.add_option("--camera-front", window.cameraFront,
                   "The front camera's device name or /dev path");
    app.add_option("--camera-back", window.cameraBack,
                   "The back camera's device name or /dev path");
    app.add_option("--font", window.fontFile, "TrueType font for texts")->capture_default_str();
    std::string windowSize;
    // CLI11 takes an empty string from the check as valid and any other as the error text, so a
    // malformed size ends the run during parsing.
    app.add_option("--window-size", windowSize,
                   "The window's size in logical pixels, WIDTHxHEIGHT (540x960)")
        ->check([](const std::string& text) {
            return pelko::ParseWindowSize(text) ? std::string()
                                                : "expected WIDTHxHEIGHT, such as 960x540";
        });
    app.add_option("--qa-monkey", window.monkeySeed,
                   "QA, with --window: random taps, arrow keys and scene changes from this seed");
    app.add_option("--qa-monkey-scenes", window.monkeyScenes,
                   "With --qa-monkey: the scenes it moves among (the first scene only, if none)");
    app.add_option("--qa-monkey-opening", window.monkeyOpening,
                   "With --qa-monkey: what it does first, in order: scenes to load and elements "
                   "to tap (paths such as Collection/Cabecera/ExitCollection)");
    long long qaWrites = 0;
    auto* qaOption = app.add_option(
        "--qa-count-preferences", qaWrites,
        "QA: count up in the preference store N times (0: until stopped), printing each value "
        "once stored; needs --user-data");
    // Fills the variables bound above, and returns from main on --help or a bad argument. Until
    // here they hold only their defaults.
    CLI11_PARSE(app, argc, argv);
    // The counter changes the store it runs on, so it never falls back to the default folder. The
    // refusal comes before any lock or service exists.
    if (qaOption->count() > 0 && userOption->count() == 0) {
        engine::log::Error("--qa-count-preferences writes only to a folder given with --user-data");
        return 2;
    }
    // 960x540 gives a width of 960 and a height of 540. Text that does not parse leaves the
    // window's own defaults.
    if (const auto size = pelko::ParseWindowSize(windowSize)) {
        window.width = size->first;
        window.height = size->second;
    }

    // The scripted demonstration never writes a user's own data unless asked to.
    std::optional<desktop::TemporaryFolder> demoFolder;
    if (demo && userOption->count() == 0) {
        // `demoFolder` is declared before the lock and the services, so it is destroyed after both
        // and the folder outlasts its users.
        demoFolder.emplace("pelko-demo");
        if (demoFolder->path().empty()) {
            engine::log::Error("No temporary folder can be made for the demonstration");
            return 1;
        }
        userFolder = demoFolder->path().string();
        engine::log::Info("The demonstration keeps its data in " + userFolder +
                          ", removed when it ends");
    }
    // Reading the record back writes nothing, so it may run beside the folder's instance.
    std::optional<desktop::InstanceLock> instance;
    if (!printAnalytics) {
        // Uses the final `userFolder`, so a demonstration in its temporary folder does not collide
        // with an app running on the user's own.
        instance.emplace(userFolder);
    }
    if (instance && instance->state() == desktop::InstanceLock::State::HeldElsewhere) {
        engine::log::Error(std::string(PELKO_PRODUCT_NAME) +
                           " is already running with the data folder " + userFolder +
                           (instance->holder() > 0
                                ? " (process " + std::to_string(instance->holder()) + ")"
                                : std::string()) +
                           "; only one can use a folder at a time, so this start ends here");
        return kAlreadyRunning;
    }
    // Unlike a folder held elsewhere, a lock that cannot be made does not stop the start.
    if (instance && instance->state() == desktop::InstanceLock::State::Unavailable) {
        engine::log::Warning("No lock file can be kept at " + instance->file().string() + " (" +
                             instance->why() +
                             "); a second start on this folder would not be noticed");
    }
    // Must outlive every mode below: the counter uses its preferences, and the printing uses its
    // analytics record.
    desktop::DesktopServices services(dataFolder, userFolder);
    // Tested before the other modes, so together with one of them it still only prints and exits.
    if (printAnalytics) {
        PrintAnalytics(services.analytics, false);
        return 0;
    }
    if (qaOption->count() > 0) {
        return pelko::RunQaCounter(services.prefs, qaWrites);
    }
    // Comes after the services are built and before any session starts, so that the splash already
    // finds the questions marked as answered.
    if (consent) {
        pelko::AnalyticsManager::Manager().ToggleAnalytics(*consent);
        pelko::DataManager::Manager().SetBool(pelko::DataField::NOT_FIRST_TIME, true);
    }
    engine::log::Info(std::string(PELKO_PRODUCT_NAME) + " " + PELKO_VERSION + ", user data in " +
                      userFolder + ", data folder " + dataFolder);
    // Built in every session mode but started only when no host was named. It lives until main
    // returns, so it outlasts the session that downloads from it.
    confighost::StaticFileServer embeddedHost(dataFolder);
    if (configHost.empty()) {
        // If the server does not start, `configHost` stays empty and the session runs all the
        // same.
        if (embeddedHost.Start()) {
            configHost = embeddedHost.baseUrl();
        }
    }
    // Removes every trailing slash, so a base ending in two loses both. An empty string ends the
    // loop at once.
    while (configHost.ends_with('/')) {
        configHost.pop_back();
    }
    // The sessions take no host argument; it is handed over here, so this must come before they
    // start.
    pelko::DataManager::Manager().configHost = configHost;
    if (talk) {
        return pelko::RunLiveSession({"TalkingScene", talkSeconds, tuningPanel});
    }
    if (!demo) {
        // Copied over because --tuning-panel is a single option shared by the talking and window
        // sessions.
        window.tuningPanel = tuningPanel;
        return pelko::RunWindowSession(window);
    }
    // Without --seed each run draws a fresh seed. The scripted taps are the same either way.
    const auto result = pelko::RunScriptedSession(seed.value_or(engine::Random::FreshSeed()));
    std::cout << "Session " << (result.finished ? "finished" : "did not finish") << " after "
              << result.frames << " frames (" << result.seconds << " s of app time)\n";
    // Limited to this session, because a folder given with --user-data may hold older events.
    PrintAnalytics(services.analytics, true);
    return result.finished ? 0 : 1;
}
