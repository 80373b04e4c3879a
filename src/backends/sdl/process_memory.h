// The process's memory, for the QA soak.
#pragma once

#include <cstddef>

namespace desktop {

// The bytes the program holds from the allocator (glibc's mallinfo2: in use from its heaps and
// in blocks of their own). Unlike the resident size, memory freed and kept by the allocator for
// later is not counted, so a leak shows from its first byte.
[[nodiscard]] std::size_t HeapInUseBytes();

}  // namespace desktop
