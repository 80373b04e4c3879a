/*
 * Measures live heap memory, adding directly mapped blocks, which uordblks leaves out.
 */
#include "backends/sdl/process_memory.h"

#include <malloc.h>

namespace desktop {

std::size_t HeapInUseBytes() {
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
}

}  // namespace desktop
