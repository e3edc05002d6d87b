/*
 * Takes the back end's addresses and login from environment variables and judges whether an
 * address can be used for requests. CheckUrl tests scheme, login, host and characters in that
 * order and stops at the first failure, so the caller gets a single reason.
 */
#include "platform/cloud/CloudConfig.h"

#include <cstdlib>

namespace {

std::string Environment(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? value : "";
}

}  // namespace

CloudConfig CloudConfig::FromEnvironment() {
    CloudConfig config;
    config.backendUrl = Environment("LUDO_BACKEND_URL");
    config.storageUrl = Environment("LUDO_STORAGE_URL");
    config.user = Environment("LUDO_BACKEND_USER");
    config.password = Environment("LUDO_BACKEND_PASSWORD");
    return config;
}

bool CloudConfig::CheckUrl(const std::string& url, std::string* error) {
    std::size_t hostStart = 0;
    if (url.starts_with("http://")) {
        hostStart = 7;
    } else if (url.starts_with("https://")) {
        hostStart = 8;
    } else {
        *error = "the address must start with http:// or https://";
        return false;
    }
    // With nothing after the host this is npos, and the substr below then takes the rest of the
    // string.
    const std::size_t hostEnd = url.find_first_of("/?#", hostStart);
    const std::string authority = url.substr(hostStart, hostEnd - hostStart);
    if (authority.find('@') != std::string::npos) {
        *error =
            "the address holds a login; give it in LUDO_BACKEND_USER and "
            "LUDO_BACKEND_PASSWORD instead";
        return false;
    }
    if (authority.empty() || authority.starts_with(":")) {
        *error = "the address names no host";
        return false;
    }
    for (char c : url) {
        // The cast keeps bytes above 127 from turning negative where char is signed, which would
        // make them count as control characters.
        if (static_cast<unsigned char>(c) <= ' ' || c == 0x7f) {
            *error = "the address holds a space or a control character";
            return false;
        }
    }
    return true;
}
