/*
 * Checks engines started headless and offline on a temporary data folder, and checks the network
 * mode switch by itself. Headless() builds the options, so the engine tests differ only in the
 * folder they pass. What one engine stores must be readable by the next one on the same folder, or
 * stay in memory when the folder cannot exist.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/engine/Engine.h"
#include "platform/engine/Network.h"
#include "platform/engine/audio/AudioDevice.h"
#include "platform/engine/storage/DataFolder.h"
#include "platform/engine/storage/Settings.h"
#include "tests/services/ServicesSupport.h"

namespace {

EngineOptions Headless(const std::string& dataDir) {
    EngineOptions options;
    options.headless = true;
    options.dataDir = dataDir;
    options.network = NetworkMode::Offline;
    return options;
}

// Whether /sys lists a network interface that is up and not loopback.
bool SysShowsAnInterfaceUp() {
    for (const auto& entry : std::filesystem::directory_iterator("/sys/class/net")) {
        std::ifstream in(entry.path() / "flags");
        // A flags value such as 0x1003 counts as up, while 0x9 also has the loopback bit 0x8 and
        // is passed over.
        unsigned flags = 0;
        in >> std::hex >> flags;
        if ((flags & 0x1) != 0 && (flags & 0x8) == 0) {  // up, not loopback
            return true;
        }
    }
    return false;
}

}  // namespace

TEST(EngineServices, SettingsLiveInTheDataFolderAcrossRuns) {
    TempFolder folder;
    {
        // The inner scope ends this engine before the file is looked for and a second engine reads
        // it.
        Engine engine(Headless(folder.path));
        EXPECT_FALSE(engine.Audio().Available());
        EXPECT_EQ(engine.Data().Path(), folder.path);
        engine.GetSettings().SetInt("WatchCount", 5);
    }
    EXPECT_TRUE(DataFolder::Exists(folder / "settings.json"));
    Engine engine(Headless(folder.path));
    EXPECT_EQ(engine.GetSettings().GetInt("WatchCount"), 5);
}

TEST(EngineServices, AnUnwritableDataFolderGivesOneErrorLineAndSettingsInMemory) {
    TempFolder folder;
    // A plain file takes the name, so the path file/data below it can never become a folder.
    std::ofstream(folder / "file");
    ErrorLines errors;
    Engine engine(Headless(folder / "file/data"));
    for (int i = 1; i <= 3; ++i) {
        engine.GetSettings().SetInt("WatchCount", i);
    }
    EXPECT_EQ(engine.GetSettings().GetInt("WatchCount"), 3);
    // Three changes were made, so a report per failed save would give more than one line.
    EXPECT_EQ(errors.lines.size(), 1u) << errors.All();
}

TEST(Network, ForcedModesWinAndAutoFollowsTheInterfaces) {
    Network network(NetworkMode::Online);
    EXPECT_TRUE(network.IsReachable());
    network.SetMode(NetworkMode::Offline);
    EXPECT_FALSE(network.IsReachable());
    network.SetMode(NetworkMode::Auto);
    EXPECT_EQ(network.IsReachable(), SysShowsAnInterfaceUp());
}
