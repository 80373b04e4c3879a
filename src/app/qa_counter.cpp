#include "app/qa_counter.h"

#include <cstdio>

namespace pelko {

int RunQaCounter(platform::PreferenceStore& store, long long writes) {
    for (long long written = 0; writes == 0 || written < writes; ++written) {
        const int value = store.GetInt(kQaCounterKey, 0) + 1;
        store.SetInt(kQaCounterKey, value);
        if (store.GetInt(kQaCounterKey, 0) != value) {
            std::fprintf(stderr, "QA counter: %d was not kept\n", value);
            return 1;
        }
        // Unbuffered to the pipe, so the reader never sees a value the store has not taken.
        std::printf("acknowledged %d\n", value);
        std::fflush(stdout);
    }
    return 0;
}

}  // namespace pelko
