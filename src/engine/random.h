// The engine's one source of chance: a seeded generator whose seed is logged at start-up,
// so any run can be replayed exactly by giving the same seed.
#pragma once

#include <cstdint>
#include <random>

namespace engine {

class Random {
  public:
    explicit Random(std::uint64_t seed) { Reseed(seed); }

    void Reseed(std::uint64_t seed);
    [[nodiscard]] std::uint64_t seed() const { return seed_; }

    // An integer in [minInclusive, maxExclusive); minInclusive when the range is empty.
    int Range(int minInclusive, int maxExclusive);
    // A float in [minInclusive, maxInclusive].
    float Range(float minInclusive, float maxInclusive);
    // A float in [0, 1].
    float Value() { return Range(0.0f, 1.0f); }

    // A seed from the operating system, for runs that do not ask for one.
    [[nodiscard]] static std::uint64_t FreshSeed();

  private:
    std::uint64_t seed_ = 0;
    std::mt19937_64 generator_;
};

}  // namespace engine
