#include "platform/tween/Ease.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {
// The punch reaches its peak at this progress; its swings have half this period.
constexpr float punchPeak = 0.1f;

float Punch(float t) {
    if (t <= 0 || t >= 1) {
        return 0;
    }
    // sin(5 pi t) peaks at 0.1 and crosses zero every 0.2 up to t = 1; past the peak the
    // amplitude shrinks quadratically to nothing.
    const float wave = std::sin(std::numbers::pi_v<float> * t / (2 * punchPeak));
    if (t <= punchPeak) {
        return wave;
    }
    const float remaining = (1 - t) / (1 - punchPeak);
    return wave * remaining * remaining;
}
}  // namespace

[[gnu::hot]] float EaseValue(Ease ease, float t) {
    switch (ease) {
        case Ease::Punch:
            return Punch(t);
        case Ease::Linear:
            break;
    }
    return std::clamp(t, 0.0f, 1.0f);
}
