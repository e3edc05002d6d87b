#pragma once

#include <optional>
#include <string>

namespace room {

// A device's own login for online rooms (a user it makes on the back end) and the key its
// dice secrets come from. Kept in the data folder, readable by its owner alone; never logged.
struct DeviceLogin {
    std::string user;
    std::string password;
    std::string key;
};

// The file it is kept in, in a data folder.
std::string DeviceLoginFile(const std::string& folder);
// A new login: a random name and password, and a random key.
DeviceLogin NewDeviceLogin();
// The login kept in the folder; nothing when there is none or it cannot be read (the reason
// in why, which never repeats the file's content).
std::optional<DeviceLogin> ReadDeviceLogin(const std::string& folder, std::string* why);
// Keep a login in the folder (written atomically, owner only).
bool KeepDeviceLogin(const std::string& folder, const DeviceLogin& login, std::string* why);

}  // namespace room
