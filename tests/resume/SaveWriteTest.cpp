#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "match/MatchSaveFile.h"
#include "tests/app/LudoProcess.h"

namespace {

// Temporary files of writes beside the save.
int WritesInProgress(const TempDir& folder) {
    int count = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder.path)) {
        count += entry.path().filename().string().starts_with(std::string(MatchSaveFile::fileName) +
                                                              ".tmp-");
    }
    return count;
}

// A writer killed with SIGKILL in the middle of writing the save leaves the save it replaced
// whole (or the new one whole, if the rename came first), never a mix; the next start removes
// what the killed write left beside it.
TEST(SaveWrite, AKillDuringTheWriteLeavesThePreviousSaveWhole) {
    TempDir folder;
    const std::string path = folder / MatchSaveFile::fileName;
    // Large texts, so that a write lasts long enough to be caught in the middle.
    const std::string first(1 << 22, 'a');
    const std::string second(1 << 22, 'b');
    int caughtMidWrite = 0;
    for (int round = 0; round < 12; ++round) {
        {
            MatchSaveFile file(path, true);
            file.Write(first);
        }
        const pid_t writer = fork();
        if (writer == 0) {
            MatchSaveFile file(path, true);
            for (;;) {
                file.Write(second);
                file.Flush();
            }
        }
        // Killed as soon as a write of the second text is seen under way.
        while (WritesInProgress(folder) == 0) {
        }
        kill(writer, SIGKILL);
        waitpid(writer, nullptr, 0);
        caughtMidWrite += WritesInProgress(folder) > 0;
        const std::string left = ReadWhole(path);
        EXPECT_TRUE(left == first || left == second) << "round " << round << ": " << left.size();
        MatchSaveFile next(path, true);
        EXPECT_EQ(WritesInProgress(folder), 0);
    }
    EXPECT_GT(caughtMidWrite, 0);
}

}  // namespace
