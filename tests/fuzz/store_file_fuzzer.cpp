// Any bytes found in the preference file or the analytics record at start-up: the stores open
// (moving a damaged file aside, never crashing), and a value set afterwards reads back.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "backends/sdl/sqlite_analytics_sdk.h"
#include "backends/sdl/sqlite_preference_store.h"
#include "engine/log.h"

namespace {

std::filesystem::path folder;

void WriteFile(const std::filesystem::path& file, const std::uint8_t* data, std::size_t size) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::log::SetConsoleEnabled(false);
    const char* shm = std::filesystem::is_directory("/dev/shm") ? "/dev/shm" : "/tmp";
    folder = std::filesystem::path(shm) / ("pelko-store-fuzz-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        std::filesystem::remove_all(entry.path(), error);
    }
    // No retries on a busy file: nothing else holds it here.
    const desktop::SqliteOpenOptions options{1, std::chrono::milliseconds(0)};
    WriteFile(folder / "preferences.sqlite", data, size);
    {
        desktop::SqlitePreferenceStore store(folder / "preferences.sqlite", options);
        (void)store.GetInt("BEST_SCORE", 0);
        (void)store.HasKey("LAUNCH_NUMBER");
        store.SetInt("FUZZ_KEY", 7);
        if (store.GetInt("FUZZ_KEY", 0) != 7) {
            std::abort();
        }
    }
    WriteFile(folder / "analytics.sqlite", data, size);
    {
        desktop::SqliteAnalyticsSdk analytics(folder / "analytics.sqlite", "1.0.0", options);
        analytics.Initialize();
        analytics.DesignEvent("ButtonPressed:Play");
        (void)analytics.Events(false);
    }
    return 0;
}
