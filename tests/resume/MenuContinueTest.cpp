#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "platform/engine/Input.h"
#include "tests/resume/ResumeBoard.h"

namespace {

// The main menu opened on a data folder that holds this save (none when empty).
struct Menu {
    explicit Menu(const std::string& save) : host(1) {
        if (!save.empty()) {
            std::ofstream(host.folder + "/" + MatchSaveFile::fileName, std::ios::binary) << save;
        }
        Log::SetConsole(false);
        listener = Log::AddListener([this](Log::Level level, std::string_view line) {
            if (level == Log::Level::Error) {
                errors.emplace_back(line);
            }
        });
        std::string error;
        EXPECT_TRUE(RegisterScenes(host.engine, {}, &error)) << error;
        host.engine.LoadScene("MainMenu");
        host.Frames(2);
    }
    ~Menu() {
        Log::RemoveListener(listener);
        Log::SetConsole(true);
    }
    Object* Continue() const { return host.engine.FindByName("ContinueButton", true); }

    HeadlessEngine host;
    std::vector<std::string> errors;
    int listener = 0;
};

// A save taken from a match of these seats after some play, and that match's own report.
struct Played {
    std::string save;
    std::string report;
};

Played PlayAndSave(const std::string& seats, std::uint64_t seed, long frames) {
    Played played;
    ResumeBoard board(seats, seed);
    board.PlayUntil(frames);
    played.save = board.SaveText();
    board.PlayUntil(3L * 3600 * 60);
    played.report = board.Report();
    return played;
}

TEST(MenuContinue, ShowsOnlyWhileASavedMatchCanBeResumed) {
    Menu none("");
    EXPECT_FALSE(none.Continue()->ActiveSelf());
    EXPECT_TRUE(none.errors.empty());
}

TEST(MenuContinue, ABrokenSaveShowsNoContinueAndIsRemoved) {
    Menu broken("{\"version\": 1, \"seats\": 3}");
    EXPECT_FALSE(broken.Continue()->ActiveSelf());
    ASSERT_EQ(broken.errors.size(), 1u);
    EXPECT_NE(broken.errors[0].find("refused"), std::string::npos);
    GameManger::instance->SavedMatch().Flush();
    EXPECT_FALSE(std::filesystem::exists(broken.host.folder + "/" + MatchSaveFile::fileName));
}

// Tapping "Continue" loads the board and goes on with the saved match to the report it would
// have had without the stop.
TEST(MenuContinue, ATapGoesOnWithTheSavedMatch) {
    const Played played = PlayAndSave("ai:vessaly,off,ai:brixel,ai:quellop", 6, 50 * 60);
    ASSERT_FALSE(played.save.empty());
    Menu menu(played.save);
    ASSERT_TRUE(menu.Continue()->ActiveSelf());
    ASSERT_TRUE(menu.host.engine.GetInput().TapObject(*menu.Continue()));
    // The frame that brings the board shows the fresh match; it stays undrawn, and the next
    // one, which has the saved match in place, is drawn.
    bool boardHeld = false;
    for (int frame = 0; frame < 600 && menu.host.engine.ActiveScene().Name() != "BoardScene";
         ++frame) {
        menu.host.Frames(1);
        boardHeld = menu.host.engine.DrawingHeld();
    }
    EXPECT_TRUE(boardHeld);
    GameManger* manager = nullptr;
    for (int frame = 0; frame < 3 * 3600 * 60; ++frame) {
        menu.host.Frames(1);
        if (frame == 0) {
            EXPECT_FALSE(menu.host.engine.DrawingHeld());
        }
        manager = GameManger::instance.Get();
        if (manager && manager->gameOver) {
            break;
        }
    }
    ASSERT_TRUE(manager && manager->gameOver);
    EXPECT_EQ(BoardSceneMatchEnd::ReportText(*manager), played.report);
    EXPECT_TRUE(menu.errors.empty()) << menu.errors.front();
}

}  // namespace
