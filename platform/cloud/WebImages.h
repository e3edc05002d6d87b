#pragma once

#include <functional>
#include <string>

#include "platform/cloud/CloudConfig.h"
#include "platform/engine/Texture.h"

class CloudWorkers;

// Fetches a picture over HTTP(S) and decodes it into a texture, off the main thread.
class WebImages {
public:
    // Largest picture side decoded; a larger one is refused.
    static constexpr int MaxSide = 4096;

    WebImages(const CloudConfig& config, CloudWorkers& workers);

    // GET the address and decode the answer; `done` gets the texture, or nullptr with why.
    void Get(const std::string& url, std::function<void(TexturePtr, std::string)> done);

private:
    CloudConfig config;
    CloudWorkers& workers;
};
