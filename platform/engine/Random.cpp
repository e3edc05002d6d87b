#include "platform/engine/Random.h"

#include <algorithm>
#include <sstream>

int Random::Range(int min, int maxExclusive) {
    if (maxExclusive <= min + 1) {
        return min;
    }
    std::uniform_int_distribution<int> pick(min, maxExclusive - 1);
    return pick(generator);
}

float Random::RangeFloat(float min, float max) {
    if (max <= min) {
        return min;
    }
    std::uniform_real_distribution<float> pick(min, max);
    return pick(generator);
}

std::string Random::State() const {
    std::ostringstream out;
    out << generator;
    return out.str();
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
    constexpr std::size_t words = std::mt19937_64::state_size;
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
    std::istringstream in(text);
    std::mt19937_64 read;
    in >> read;
    if (in.fail() || !(in >> std::ws).eof()) {
        return false;
    }
    generator = read;
    return true;
}
