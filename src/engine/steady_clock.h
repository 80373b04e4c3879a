// Real elapsed time, for measuring how long something took (never for game logic, which
// reads the frame clock).
#pragma once

#include <chrono>

namespace engine {

inline double SecondsSinceStart() {
    static const auto start = std::chrono::steady_clock::now();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace engine
