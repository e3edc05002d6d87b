#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

// The 64-bit Mersenne twister (the standard library's std::mt19937_64, draw for draw), with
// its state held here so that it can be written out quickly: a saved match writes it at every
// rest, and the standard library's stream writer costs a frame's worth of time for it.
class TwisterGenerator {
public:
    // Words in the state.
    static constexpr std::size_t stateSize = 312;

    explicit TwisterGenerator(std::uint64_t seed = 5489u) { Seed(seed); }

    // Restart the sequence from a seed, as the standard engine's seed() does.
    void Seed(std::uint64_t seed);
    // The next 64-bit draw.
    std::uint64_t operator()();
    // The state as the GNU library's stream writer gives it: the words, then the position
    // within them, separated by single spaces.
    std::string Text() const;
    // Take up a state in that form, or the words alone as the LLVM library writes them (digits
    // and single spaces only); false, leaving the generator as it was, when the text is not one.
    bool SetText(const std::string& text);

private:
    // Make the next stateSize words.
    void Twist();

    std::array<std::uint64_t, stateSize> words{};
    std::size_t position = stateSize;
    // The words change only when they are made anew (or set), while the position moves with
    // every draw: their text is kept until then, for the saves of a match at its rests.
    std::uint64_t wordsMade = 0;
    mutable std::uint64_t wordsWritten = ~std::uint64_t{0};
    mutable std::string wordsText;
};
