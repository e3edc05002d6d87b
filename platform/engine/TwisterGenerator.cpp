/*
 * Produces a repeatable stream of 64-bit draws from a block of 312 words, and turns that state
 * into text and back. A twist renews the whole block; draws then hand out its words in order,
 * scrambled on the way out, until the position reaches the end. Whatever changes the words also
 * raises wordsMade, which tells Text that its kept copy is stale.
 */
#include "platform/engine/TwisterGenerator.h"

#include <charconv>

namespace {

constexpr std::size_t shift = 156;
constexpr std::uint64_t twist = 0xb5026f5aa96619e9ULL;
constexpr std::uint64_t upperMask = ~std::uint64_t{0} << 31;
constexpr std::uint64_t lowerMask = ~upperMask;

// Joins the top 33 bits of one word to the low 31 of the next, and folds in the twist constant
// only when the bit shifted out is 1.
std::uint64_t Mixed(std::uint64_t high, std::uint64_t low, std::uint64_t far) {
    const std::uint64_t y = (high & upperMask) | (low & lowerMask);
    return far ^ (y >> 1) ^ ((y & 1) ? twist : 0);
}

}  // namespace

void TwisterGenerator::Seed(std::uint64_t seed) {
    words[0] = seed;
    for (std::size_t i = 1; i < stateSize; ++i) {
        const std::uint64_t previous = words[i - 1];
        words[i] = 6364136223846793005ULL * (previous ^ (previous >> 62)) + i;
    }
    // Marks the block as used up, so the first draw after seeding twists before it reads a word.
    position = stateSize;
    ++wordsMade;
}

void TwisterGenerator::Twist() {
    std::size_t k = 0;
    for (; k < stateSize - shift; ++k) {
        words[k] = Mixed(words[k], words[k + 1], words[k + shift]);
    }
    // From word 156 on, the far word wraps round to k - 156, which the loop above has already
    // renewed, so the two loops cannot be swapped.
    for (; k < stateSize - 1; ++k) {
        words[k] = Mixed(words[k], words[k + 1], words[k + shift - stateSize]);
    }
    words[stateSize - 1] = Mixed(words[stateSize - 1], words[0], words[shift - 1]);
    position = 0;
    ++wordsMade;
}

std::uint64_t TwisterGenerator::operator()() {
    if (position >= stateSize) {
        Twist();
    }
    std::uint64_t z = words[position++];
    z ^= (z >> 29) & 0x5555555555555555ULL;
    z ^= (z << 17) & 0x71d67fffeda60000ULL;
    z ^= (z << 37) & 0xfff7eee000000000ULL;
    z ^= z >> 43;
    return z;
}

std::string TwisterGenerator::Text() const {
    if (wordsWritten != wordsMade) {
        // At most 20 digits a word and a space.
        wordsText.resize(stateSize * 21);
        char* const begin = wordsText.data();
        char* end = begin;
        for (const std::uint64_t word : words) {
            end = std::to_chars(end, begin + wordsText.size(), word).ptr;
            *end++ = ' ';
        }
        wordsText.resize(static_cast<std::size_t>(end - begin));
        wordsWritten = wordsMade;
    }
    // The position is at most 312, so three digits are enough; wordsText already ends with the
    // space before it.
    char digits[4];
    const char* end = std::to_chars(digits, digits + sizeof digits, position).ptr;
    std::string text;
    text.reserve(wordsText.size() + 3);
    text += wordsText;
    text.append(digits, static_cast<std::size_t>(end - digits));
    return text;
}

bool TwisterGenerator::SetText(const std::string& text) {
    std::array<std::uint64_t, stateSize> read{};
    const char* at = text.data();
    const char* const end = text.data() + text.size();
    auto number = [&](std::uint64_t& out) {
        const auto [next, error] = std::from_chars(at, end, out);
        if (error != std::errc() || next == at) {
            return false;
        }
        at = next;
        return true;
    };
    for (std::size_t i = 0; i < stateSize; ++i) {
        if (!number(read[i]) || (i + 1 < stateSize && (at == end || *at++ != ' '))) {
            return false;
        }
    }
    // The words alone are the LLVM library's form: the last words drawn, oldest first, which
    // is this form's state at its end.
    std::uint64_t readPosition = stateSize;
    if (at != end && (*at++ != ' ' || !number(readPosition) || at != end)) {
        return false;
    }
    // 312 itself is valid: the next draw twists first.
    if (readPosition > stateSize) {
        return false;
    }
    words = read;
    position = static_cast<std::size_t>(readPosition);
    ++wordsMade;
    return true;
}
