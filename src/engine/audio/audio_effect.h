// One stage of a mixer group's effect chain. Runs on the audio thread: Process must not
// block, and parameters arrive through SetParameter on that same thread.
#pragma once

#include <span>
#include <string_view>

namespace engine {

class AudioEffect {
  public:
    virtual ~AudioEffect() = default;

    // Called once, before the first Process, with the group's format.
    virtual void Prepare(int /*sampleRate*/, int /*channels*/) {}
    // Transforms interleaved samples in place.
    virtual void Process(std::span<float> interleaved) = 0;
    // Forgets everything heard so far: the next sound starts from a clean state.
    virtual void Reset() {}
    // False for a parameter this effect does not have.
    virtual bool SetParameter(std::string_view /*name*/, float /*value*/) { return false; }
};

}  // namespace engine
