#pragma once

#include <functional>
#include <string>

#include "platform/cloud/CloudConfig.h"
#include "platform/engine/Texture.h"

class HttpClient;

// Fetches a picture over HTTP(S) and decodes it into a texture, off the main thread.
class WebImages {
public:
    // Largest picture side decoded; a larger one is refused.
    static constexpr int MaxSide = 4096;

    WebImages(const CloudConfig& config, HttpClient& http);

    // GET the address and decode the answer; `done` gets the texture, or nullptr with why.
    void Get(const std::string& url, std::function<void(TexturePtr, std::string)> done);

private:
    CloudConfig config;
    HttpClient& http;
};
