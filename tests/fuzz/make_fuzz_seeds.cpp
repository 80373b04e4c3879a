// Writes the fuzzers' binary seeds: each PNG given again as a JPEG, and the two store files
// as the app leaves them.
//   pelko-fuzz-seeds OUT_FOLDER PNG...
#include <stb/stb_image.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <vector>

#include "backends/sdl/jpeg_codec.h"
#include "backends/sdl/sqlite_analytics_sdk.h"
#include "backends/sdl/sqlite_preference_store.h"

// Returns 2 when the output folder is not given and 1 as soon as a picture cannot be read, encoded
// or written, in which case the stores are not touched. With no PNG named, the stores are still
// written.
int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: pelko-fuzz-seeds OUT_FOLDER PNG...\n");
        return 2;
    }
    const std::filesystem::path out = argv[1];
    std::filesystem::create_directories(out / "pictures");
    std::filesystem::create_directories(out / "stores");
    for (int i = 2; i < argc; ++i) {
        int width = 0, height = 0, channels = 0;
        // The final 3 asks for RGB whatever the file holds, which is why a row is width * 3 bytes;
        // `channels` receives the file's own count and is not used.
        unsigned char* pixels = stbi_load(argv[i], &width, &height, &channels, 3);
        if (pixels == nullptr) {
            std::fprintf(stderr, "pelko-fuzz-seeds: cannot read %s\n", argv[i]);
            return 1;
        }
        // The encoder takes rows bottom first, as read back from the screen.
        const auto row = static_cast<std::size_t>(width) * 3;
        std::vector<std::uint8_t> bottomUp(row * static_cast<std::size_t>(height));
        for (int y = 0; y < height; ++y) {
            // Row y goes to height - 1 - y: in a picture of 4 rows, row 0 lands in row 3.
            std::memcpy(bottomUp.data() + static_cast<std::size_t>(height - 1 - y) * row,
                        pixels + static_cast<std::size_t>(y) * row, row);
        }
        stbi_image_free(pixels);
        const auto jpeg = desktop::EncodeJpeg(bottomUp, width, height, 60);
        // The folder and extension of the input are dropped, so a/b.png becomes pictures/b.jpg,
        // and two inputs with the same stem share one output path.
        const auto file = out / "pictures" / std::filesystem::path(argv[i]).stem().concat(".jpg");
        if (jpeg.empty() || !desktop::WriteFileAtomically(file, jpeg)) {
            return 1;
        }
    }
    std::error_code error;
    // Starts from new files, so a repeated run does not add to the rows of an earlier one. The
    // error is ignored because on a first run there is nothing to remove.
    std::filesystem::remove(out / "stores" / "preferences.sqlite", error);
    std::filesystem::remove(out / "stores" / "analytics.sqlite", error);
    {
        desktop::SqlitePreferenceStore preferences(out / "stores" / "preferences.sqlite");
        preferences.SetInt("LAUNCH_NUMBER", 3);
        preferences.SetInt("BEST_SCORE", 120);
    }
    {
        desktop::SqliteAnalyticsSdk analytics(out / "stores" / "analytics.sqlite", "2.1.3");
        analytics.Initialize();
        analytics.DesignEvent("ButtonPressed:Play");
    }
    return 0;
}
