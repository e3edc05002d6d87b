#pragma once

// How a tween travels from its start to its end value.
enum class Ease {
    // Constant speed from start to end.
    Linear,
    // Reaches the end value a tenth of the way in, swings around the start with a shrinking
    // amplitude and comes to rest exactly on the start value.
    Punch,
};

// The share of the way from start to end at progress t (0..1) under an ease. Linear gives
// exactly 0 and 1 at the ends; Punch gives exactly 0 at both ends.
float EaseValue(Ease ease, float t);
