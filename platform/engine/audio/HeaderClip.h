#pragma once

#include <string>

#include "platform/engine/audio/AudioClip.h"

// A clip that is never heard (no sound output): its length comes from its file's header, read
// when first asked for; nothing of it is decoded.
class HeaderClip : public AudioClip {
public:
    HeaderClip(std::string path, std::string name);

    const std::string& Name() const override { return name; }
    float Length() const override;

private:
    std::string path;
    std::string name;
    mutable bool read = false;
    mutable float length = 0;
};
