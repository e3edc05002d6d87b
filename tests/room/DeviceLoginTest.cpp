/*
 * Exercises keeping a device login on disk in a throwaway folder: a read before anything is kept,
 * the file's mode, the round trip of all three fields and the error text for a damaged file.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "match/online/DeviceLogin.h"

namespace {

struct Folder {
    Folder() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "ludo-login-XXXXXX").string();
        path = mkdtemp(pattern.data());
    }
    ~Folder() { std::filesystem::remove_all(path); }
    std::string path;
};

}  // namespace

// The login is kept for its owner alone, read back whole, and a damaged one is refused with a
// reason that does not repeat it.
TEST(DeviceLogin, KeptForItsOwnerAlone) {
    Folder folder;
    std::string why;
    EXPECT_FALSE(room::ReadDeviceLogin(folder.path, &why));
    const room::DeviceLogin login = room::NewDeviceLogin();
    EXPECT_NE(login.password, room::NewDeviceLogin().password);
    // With the umask cleared nothing masks off permission bits, so the 0600 checked below has to
    // come from KeepDeviceLogin itself.
    const mode_t before = umask(0);
    ASSERT_TRUE(room::KeepDeviceLogin(folder.path, login, &why)) << why;
    umask(before);
    struct stat kept {};
    ASSERT_EQ(stat(room::DeviceLoginFile(folder.path).c_str(), &kept), 0);
    EXPECT_EQ(kept.st_mode & 0777, 0600u);
    const auto read = room::ReadDeviceLogin(folder.path, &why);
    ASSERT_TRUE(read) << why;
    EXPECT_EQ(read->user, login.user);
    EXPECT_EQ(read->password, login.password);
    EXPECT_EQ(read->key, login.key);

    // This JSON parses but holds no value for the key, and it carries the real password, so a
    // reason quoting the file would show it.
    std::ofstream(room::DeviceLoginFile(folder.path))
        << R"({"user":"device-x","password":")" << login.password << R"("})";
    EXPECT_FALSE(room::ReadDeviceLogin(folder.path, &why));
    EXPECT_EQ(why.find(login.password), std::string::npos);
}
