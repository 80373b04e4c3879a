// The app in its desktop window: the engine's frames drawn with OpenGL ES, with the mouse,
// touches and keys, the SDL microphone and speakers. Can render a number of frames and write
// a PNG screenshot, for tests and for looking at the app.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace pelko {

struct WindowSessionOptions {
    std::string firstScene;
    // Stops after this many frames; 0 runs until the window is closed.
    int frames = 0;
    // Written after the last frame when not empty.
    std::string screenshot;
    std::string fontFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    bool tuningPanel = false;
    // The frame-rate label at the top of every scene.
    bool fpsDisplay = false;
    int width = 540;
    int height = 960;
    std::string camera;
    std::optional<std::string> cameraFront;
    std::optional<std::string> cameraBack;
    // When set, a scripted tour of the app (frames of a sixtieth of a second, as fast as they
    // draw) writes its screenshots and its journal here, and the session ends with it.
    std::string tourFolder;
    // QA: random taps, arrow keys and moves among these scenes, from this seed, after the
    // opening (scenes to load and elements to tap, in order).
    std::optional<std::uint64_t> monkeySeed;
    std::vector<std::string> monkeyScenes;
    std::vector<std::string> monkeyOpening;
};

int RunWindowSession(const WindowSessionOptions& options);

// "960x540" as (960, 540); nothing for anything else or a side outside 1..16384.
[[nodiscard]] std::optional<std::pair<int, int>> ParseWindowSize(std::string_view text);

}  // namespace pelko
