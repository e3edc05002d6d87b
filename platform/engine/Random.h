#pragma once

#include <cstdint>
#include <string>

#include "platform/engine/TwisterGenerator.h"

// The one source of randomness of the game, seeded so that a headless match can be replayed.
// Ranges are drawn by a method written out here rather than by the C++ library's
// distributions, which differ between libraries: a seed means the same match everywhere.
class Random {
public:
    explicit Random(std::uint64_t seed = 1) : generator(seed) {}

    // Restart the sequence from a seed.
    void Seed(std::uint64_t seed) { generator.Seed(seed); }
    // A uniform whole number from min up to, but not including, maxExclusive (min if empty).
    int Range(int min, int maxExclusive);
    // A uniform number in [min, max).
    float RangeFloat(float min, float max);
    // The generator's whole state as text, so that a saved game draws on where it stopped.
    std::string State() const;
    // Take up a state written by State(); false, leaving the generator as it was, when the
    // text is not one.
    bool SetState(const std::string& text);

private:
    TwisterGenerator generator;
};
