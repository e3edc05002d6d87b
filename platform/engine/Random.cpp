#include "platform/engine/Random.h"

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
