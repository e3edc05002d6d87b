#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/app/LudoProcess.h"

namespace {

const std::vector<std::string> match = {
    "--headless", "--seats", "ai:tovrine,ai:plumco,ai:vessaly,ai:gorrant", "--scene", "BoardScene",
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
    for (const char* library : {"libSDL2", "libcurl", "libvorbis", "ludo_media", "ludo_sound"}) {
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

namespace {

const std::vector<std::string> windowMatch = {
    "--scene",  "BoardScene", "--seats", "ai:tovrine,ai:plumco,ai:vessaly,ai:gorrant",
    "--script", "wait.txt"};

}  // namespace

TEST(MediaLoading, AWindowShowsItsFirstFrameBeforeTheMixerOrSdlImageIsLoaded) {
    TempDir folder;
    std::ofstream(folder / "wait.txt") << "wait 2\nquit\n";
    std::vector<std::string> args = windowMatch;
    args.back() = folder / "wait.txt";
    const LudoRun run =
        FinishLudo(StartLudoBinary(LUDO_BINARY, folder, args, {}, {"LD_DEBUG=libs"}));
    ASSERT_EQ(run.status, 0) << run.err;
    const std::size_t shown = run.err.find("First frame shown");
    ASSERT_NE(shown, std::string::npos) << run.err;
    const std::string before = run.err.substr(0, shown);
    const std::string after = run.err.substr(shown);
    EXPECT_NE(before.find("ludo_media.so"), std::string::npos);
    for (const char* library : {"libSDL2_mixer", "libSDL2_image", "ludo_sound.so"}) {
        EXPECT_EQ(before.find(library), std::string::npos) << library;
    }
    // The sound opens after the first frame; a board of PNGs never needs SDL_image.
    EXPECT_NE(after.find("ludo_sound.so"), std::string::npos);
    EXPECT_EQ(after.find("libSDL2_image"), std::string::npos);
}

TEST(MediaLoading, WithoutTheSoundModuleAWindowRunsSilentWithAMessage) {
    TempDir folder;
    const std::string alone = CopyAlone(folder);
    std::filesystem::copy_file(std::filesystem::path(LUDO_BINARY).parent_path() / "ludo_media.so",
                               folder / "ludo_media.so");
    std::ofstream(folder / "wait.txt") << "wait 2\nquit\n";
    std::vector<std::string> args = windowMatch;
    args.back() = folder / "wait.txt";
    const LudoRun run = FinishLudo(StartLudoBinary(alone, folder, args));
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.err.find("First frame shown"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("No sound back end: "), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("No audio device ("), std::string::npos) << run.err;
}
