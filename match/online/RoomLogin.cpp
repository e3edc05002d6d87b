/*
 * Settles which login the room client signs with. A login read from the data folder is used at
 * once, with done called before UseDeviceLogin returns; otherwise a new one is made on the server,
 * kept in the folder and only then given to the client.
 */
#include "match/online/RoomLogin.h"

#include "match/online/RoomClient.h"

namespace room {

namespace {
constexpr int MakeTries = 3;

void Make(const std::string& folder, RoomClient& client, int tries,
          std::function<void(std::optional<DeviceLogin>, const std::string&)> done) {
    const DeviceLogin login = NewDeviceLogin();
    client.MakeLogin(login.user, login.password,
                     [folder, &client, tries, login, done = std::move(done)](WriteResult made) {
                         // Three tries mean at most two further names: a conflict with tries at 1
                         // falls through and is reported like any failed write.
                         if (made.conflict && tries > 1) {
                             Make(folder, client, tries - 1, done);  // the name is taken
                             return;
                         }
                         std::string why;
                         if (!made.ok) {
                             done(std::nullopt, "cannot make a login: " + made.error);
                             return;
                         }
                         // Kept before it is used: if keeping fails, the client goes on with the
                         // login it had.
                         if (!KeepDeviceLogin(folder, login, &why)) {
                             done(std::nullopt, "cannot keep the login: " + why);
                             return;
                         }
                         client.SetLogin(login.user, login.password);
                         done(login, "");
                     });
}

}  // namespace

void UseDeviceLogin(const std::string& folder, RoomClient& client,
                    std::function<void(std::optional<DeviceLogin>, const std::string&)> done) {
    std::string why;
    if (auto kept = ReadDeviceLogin(folder, &why)) {
        client.SetLogin(kept->user, kept->password);
        done(kept, "");
        return;
    }
    Make(folder, client, MakeTries, std::move(done));
}

}  // namespace room
