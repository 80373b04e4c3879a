/*
 * Draws integers and floats from one 64-bit Mersenne Twister, so the order of calls matters as
 * much as the seed for a replay. An empty range returns its minimum without drawing.
 */
#include "engine/random.h"

namespace engine {

void Random::Reseed(std::uint64_t seed) {
    seed_ = seed;
    generator_.seed(seed);
}

int Random::Range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) {
        return minInclusive;
    }
    // The distribution includes both ends, hence the minus one: Range(0, 3) gives 0, 1 or 2.
    std::uniform_int_distribution<int> distribution(minInclusive, maxExclusive - 1);
    return distribution(generator_);
}

float Random::Range(float minInclusive, float maxInclusive) {
    if (maxInclusive <= minInclusive) {
        return minInclusive;
    }
    // The top 53 bits fit a double exactly, giving a unit in [0, 1).
    const double unit = static_cast<double>(generator_() >> 11) * 0x1.0p-53;
    const double span = static_cast<double>(maxInclusive) - static_cast<double>(minInclusive);
    const auto value = static_cast<float>(static_cast<double>(minInclusive) + unit * span);
    return value > maxInclusive ? maxInclusive : value;
}

std::uint64_t Random::FreshSeed() {
    std::random_device device;
    return (static_cast<std::uint64_t>(device()) << 32) ^ device();
}

}  // namespace engine
