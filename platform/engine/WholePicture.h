#pragma once

#include <string>

#include "platform/engine/Texture.h"

// Whether bytes are one whole picture within a size limit: a file cut short, or one that is
// no picture, is refused before it replaces a good one. Runs on any thread.
class WholePicture {
public:
    // Empty when the bytes hold a whole picture no larger than `maxSide` on either side
    // (decoded into `decoded` when given); otherwise why not. A PNG must run to its end chunk
    // and a JPEG to its end marker; every picture must decode.
    static std::string Check(const std::string& bytes, int maxSide, Texture* decoded = nullptr);
};
