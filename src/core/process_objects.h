// The process-wide objects (DataManager, EventManager, AnalyticsManager, AdsLoader,
// TalkingUtils) live from first use to the end of the process. Tests start each case from a
// fresh set through this one call.
#pragma once

namespace pelko {

void ResetProcessObjects();

}  // namespace pelko
