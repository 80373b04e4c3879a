// A QA aid for crash-consistency checks: counts up in the preference store as fast as it can,
// printing each value once the store has committed it, so a test that kills the process at
// any moment knows which values must have survived.
#pragma once

#include "platform/preference_store.h"

namespace pelko {

// The key it counts under; nothing in the app reads it.
inline constexpr const char* kQaCounterKey = "QA_COUNTER";

// Continues from the stored value and prints "acknowledged N" after each SetInt; stops after
// `writes` writes (0: never). Returns the exit status.
int RunQaCounter(platform::PreferenceStore& store, long long writes);

}  // namespace pelko
