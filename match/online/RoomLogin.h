#pragma once

#include <functional>
#include <optional>
#include <string>

#include "match/online/DeviceLogin.h"

namespace room {

class RoomClient;

// Give the client the device's login: the one kept in the data folder, or, on first use, a
// new one made on the server and then kept. done gets it, or nothing with the reason.
void UseDeviceLogin(const std::string& folder, RoomClient& client,
                    std::function<void(std::optional<DeviceLogin>, const std::string& why)> done);

}  // namespace room
