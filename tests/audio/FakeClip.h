#pragma once

#include <memory>
#include <string>

#include "platform/engine/audio/AudioClip.h"

// A recording of a given name and length that needs no file.
class FakeClip : public AudioClip {
public:
    FakeClip(std::string name, float seconds) : name(std::move(name)), seconds(seconds) {}
    const std::string& Name() const override { return name; }
    float Length() const override { return seconds; }

    static AudioClipPtr Make(const std::string& name, float seconds = 1) {
        return std::make_shared<FakeClip>(name, seconds);
    }

private:
    std::string name;
    float seconds;
};
