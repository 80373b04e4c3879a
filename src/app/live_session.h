// The app in real time without a window: the real microphone and speakers (SDL), frames at
// the display rate. It opens "TalkingScene" directly, without the splash.
#pragma once

#include <string>

namespace pelko {

struct LiveSessionOptions {
    std::string firstScene = "TalkingScene";
    // Stops by itself after this long; 0 runs until Ctrl+C.
    double seconds = 0.0;
    bool tuningPanel = false;
};

// Returns the process exit code.
int RunLiveSession(const LiveSessionOptions& options);

}  // namespace pelko
