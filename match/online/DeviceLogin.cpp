/*
 * Makes a device's login and keeps it as a small JSON file in the data folder. The reader checks
 * the form of all three fields before it returns them, so a damaged file gives no login rather
 * than part of one.
 */
#include "match/online/DeviceLogin.h"

#include <nlohmann/json.hpp>

#include "match/room/DiceCommitment.h"
#include "platform/engine/storage/DataFolder.h"

namespace room {

namespace {
constexpr std::size_t MaxLoginBytes = 4096;
}

std::string DeviceLoginFile(const std::string& folder) {
    return folder + "/room-login.json";
}

DeviceLogin NewDeviceLogin() {
    // Each part draws a key of its own, so the 20 characters in the name are not a piece of the
    // password.
    return {"device-" + NewDeviceKey().substr(0, 20), NewDeviceKey(), NewDeviceKey()};
}

std::optional<DeviceLogin> ReadDeviceLogin(const std::string& folder, std::string* why) {
    const std::string file = DeviceLoginFile(folder);
    if (!DataFolder::Exists(file)) {
        *why = "no login yet";
        return std::nullopt;
    }
    const auto bytes = DataFolder::ReadFile(file, why, MaxLoginBytes);
    if (!bytes) {
        return std::nullopt;
    }
    // With exceptions turned off, bad JSON parses to a discarded value, which the is_object test
    // below turns down.
    const nlohmann::json kept = nlohmann::json::parse(*bytes, nullptr, false);
    DeviceLogin login;
    if (kept.is_object() && kept.value("user", "").starts_with("device-") &&
        kept.value("password", "").size() == SecretHexLength &&
        kept.value("key", "").size() == SecretHexLength) {
        login = {kept["user"], kept["password"], kept["key"]};
        return login;
    }
    *why = "the kept login is damaged";
    return std::nullopt;
}

bool KeepDeviceLogin(const std::string& folder, const DeviceLogin& login, std::string* why) {
    const nlohmann::json kept = {
        {"user", login.user}, {"password", login.password}, {"key", login.key}};
    return DataFolder::WriteFileAtomic(DeviceLoginFile(folder), kept.dump(), why, true, true);
}

}  // namespace room
