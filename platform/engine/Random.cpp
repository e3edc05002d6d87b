#include "platform/engine/Random.h"

#include <algorithm>
#include <cmath>

namespace {

// The full 128-bit product of two 64-bit numbers, written out so that it needs no compiler
// extension.
struct Product {
    std::uint64_t high;
    std::uint64_t low;
};

Product Multiply(std::uint64_t a, std::uint64_t b) {
    const std::uint64_t aLow = a & 0xffffffffu;
    const std::uint64_t aHigh = a >> 32;
    const std::uint64_t bLow = b & 0xffffffffu;
    const std::uint64_t bHigh = b >> 32;
    const std::uint64_t lowLow = aLow * bLow;
    const std::uint64_t highLow = aHigh * bLow;
    const std::uint64_t lowHigh = aLow * bHigh;
    const std::uint64_t middle = (lowLow >> 32) + (highLow & 0xffffffffu) + (lowHigh & 0xffffffffu);
    return {aHigh * bHigh + (highLow >> 32) + (lowHigh >> 32) + (middle >> 32),
            (middle << 32) | (lowLow & 0xffffffffu)};
}

}  // namespace

int Random::Range(int min, int maxExclusive) {
    if (maxExclusive <= min + 1) {
        return min;
    }
    // Multiply and shift with rejection of the few biased draws (Lemire, 2019): the method
    // GCC's library uses for a 64-bit generator, so the desktop build's sequences stay.
    const std::uint64_t range = static_cast<std::uint64_t>(static_cast<std::int64_t>(maxExclusive) -
                                                           static_cast<std::int64_t>(min));
    Product product = Multiply(generator(), range);
    if (product.low < range) {
        const std::uint64_t threshold = (0 - range) % range;
        while (product.low < threshold) {
            product = Multiply(generator(), range);
        }
    }
    return static_cast<int>(static_cast<std::int64_t>(min) +
                            static_cast<std::int64_t>(product.high));
}

float Random::RangeFloat(float min, float max) {
    if (max <= min) {
        return min;
    }
    // One draw scaled to [0, 1) in single precision, as GCC's library does for a float.
    constexpr float twoToThe64 = 18446744073709551616.0f;
    float unit = static_cast<float>(generator()) / twoToThe64;
    if (unit >= 1.0f) {
        unit = std::nextafter(1.0f, 0.0f);
    }
    return unit * (max - min) + min;
}

std::string Random::State() const {
    return generator.Text();
}

bool Random::SetState(const std::string& text) {
    // Only digits and single spaces: the stream reader would accept signs and other spacing.
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        const bool space = c == ' ' && i > 0 && i + 1 < text.size() && text[i - 1] != ' ';
        if (!space && (c < '0' || c > '9')) {
            return false;
        }
    }
    // The words of the state, and with some standard libraries the position within them, which
    // must lie inside the state or the next draw would read past it.
    constexpr std::size_t words = TwisterGenerator::stateSize;
    const std::size_t tokens = text.empty() ? 0 : 1 + std::count(text.begin(), text.end(), ' ');
    if (tokens != words && tokens != words + 1) {
        return false;
    }
    if (tokens == words + 1) {
        const std::string last = text.substr(text.rfind(' ') + 1);
        if (last.size() > 3 || std::stoul(last) > words) {
            return false;
        }
    }
    return generator.SetText(text);
}
