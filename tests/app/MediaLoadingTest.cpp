#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/app/LudoProcess.h"

namespace {

const std::vector<std::string> match = {"--headless", "--seats",
                                        "ai:tovrine,ai:plumco,ai:vessaly,ai:gorrant",
                                        "--scene",    "BoardScene",
                                        "--seed",     "3"};

// A copy of the program in a folder of its own, without the media module beside it.
std::string CopyAlone(const TempDir& folder) {
    const std::string copy = folder / "ludo";
    std::filesystem::copy_file(LUDO_BINARY, copy);
    return copy;
}

}  // namespace

TEST(MediaLoading, AHeadlessOfflineMatchLoadsNoneOfTheMediaLibrariesNorCurl) {
    TempDir folder;
    std::vector<std::string> args = match;
    args.insert(args.end(), {"--report", folder / "report.json"});
    const LudoRun run =
        FinishLudo(StartLudoBinary(LUDO_BINARY, folder, args, {}, {"LD_DEBUG=libs"}));
    ASSERT_EQ(run.status, 0) << run.err;
    ASSERT_NE(run.err.find("calling init: "), std::string::npos) << "no loader trace";
    for (const char* library : {"libSDL2", "libcurl", "libvorbis", "ludo_media"}) {
        EXPECT_EQ(run.err.find(library), std::string::npos) << library;
    }
}

TEST(MediaLoading, WithoutTheModuleAMatchStillRunsAndAWindowRunFailsWithAMessage) {
    TempDir folder;
    const std::string alone = CopyAlone(folder);
    TempDir withModule;
    std::vector<std::string> args = match;
    args.insert(args.end(), {"--report", folder / "report.json"});
    ASSERT_EQ(FinishLudo(StartLudoBinary(alone, folder, args)).status, 0);
    args.back() = withModule / "report.json";
    ASSERT_EQ(RunLudo(withModule, args).status, 0);
    EXPECT_EQ(ReadWhole(folder / "report.json"), ReadWhole(withModule / "report.json"));

    // A screenshot has nothing to draw with: an error line, and the run goes on to its end.
    std::ofstream(folder / "shot.txt") << "until-scene BoardScene 1\nscreenshot shot.png\nquit\n";
    const LudoRun shot = FinishLudo(StartLudoBinary(
        alone, folder, {"--headless", "--scene", "BoardScene", "--script", "shot.txt"}));
    EXPECT_NE(shot.err.find("No window, sound or picture back end: "), std::string::npos)
        << shot.err;
    EXPECT_NE(shot.err.find("Cannot take the screenshot shot.png"), std::string::npos) << shot.err;
    EXPECT_FALSE(std::filesystem::exists(folder / "shot.png"));
    EXPECT_LT(shot.status, 128) << "crashed";

    const LudoRun window = FinishLudo(StartLudoBinary(alone, folder, {"--scene", "BoardScene"}));
    EXPECT_EQ(window.status, 1);
    EXPECT_NE(window.err.find("ludo: no window: "), std::string::npos) << window.err;
}
