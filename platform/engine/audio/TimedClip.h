#pragma once

#include <string>

#include "platform/engine/audio/AudioClip.h"

// A clip that is never heard (no sound output, or not open yet): only its length is known,
// nothing of it is decoded.
class TimedClip : public AudioClip {
public:
    TimedClip(std::string name, float length) : name(std::move(name)), length(length) {}

    const std::string& Name() const override { return name; }
    float Length() const override { return length; }

private:
    std::string name;
    float length;
};
