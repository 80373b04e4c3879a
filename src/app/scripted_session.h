// A scripted run of the app without a window: it drives the engine frame by frame with
// taps and a trip to the background, as a child would, and reports what happened.
#pragma once

#include <cstdint>

namespace desktop {
class SqliteAnalyticsSdk;
}

namespace pelko {

struct ScriptedSessionResult {
    bool finished = false;
    double seconds = 0.0;
    std::uint64_t frames = 0;
};

ScriptedSessionResult RunScriptedSession(std::uint64_t seed);

}  // namespace pelko
