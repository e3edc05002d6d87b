/*
 * Exercises file storage against real folders on disk: whole and partial reads, atomic writes, the
 * writability probe and the choice of the per-user folder. Each test works in its own TempFolder,
 * and where leftovers matter it counts the folder's entries, so a stray temporary file fails it
 * even if the contents are right. The umask and the environment variables belong to the whole
 * process, so the tests that change them save the earlier values and put them back.
 */
#include <SDL.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <thread>

#include "platform/engine/storage/DataFolder.h"
#include "platform/engine/storage/UserDataFolder.h"
#include "tests/services/ServicesSupport.h"

TEST(DataFolder, AGivenFolderIsCreatedWithItsParentsAndFilesRoundTrip) {
    TempFolder temp;
    DataFolder data(temp / "a/b/c/");
    // The trailing slash is dropped, which is why callers add "/" themselves before a file name.
    EXPECT_EQ(data.Path(), temp / "a/b/c");
    EXPECT_TRUE(data.Writable());
    const std::string file = data.Path() + "/image.png";
    // The length is given because the bytes hold a zero: built from the bare literal, the string
    // would end after the first four bytes.
    const std::string bytes("\x89PNG\0\r\n binary", 15);
    std::string error;
    ASSERT_TRUE(DataFolder::WriteFileAtomic(file, bytes, &error)) << error;
    EXPECT_TRUE(DataFolder::Exists(file));
    EXPECT_EQ(DataFolder::ReadFile(file, &error), bytes);
    // Writing 5 bytes over 15 shows that the file is replaced as a whole, with no tail of the
    // longer content.
    ASSERT_TRUE(DataFolder::WriteFileAtomic(file, "short", &error)) << error;
    EXPECT_EQ(DataFolder::ReadFile(file, &error), "short");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(data.Path()), {}), 1);
}

TEST(DataFolder, AHeadIsTheFirstBytesOrTheWholeOfAShorterFile) {
    TempFolder temp;
    const std::string file = temp / "picture.png";
    const std::string bytes("\x89PNG\0\r\n\x1a\n rest", 13);
    std::string error;
    ASSERT_TRUE(DataFolder::WriteFileAtomic(file, bytes, &error)) << error;
    EXPECT_EQ(DataFolder::ReadHead(file, 8), bytes.substr(0, 8));
    EXPECT_EQ(DataFolder::ReadHead(file, 64), bytes);
    // A missing file gives an empty head; this call has no way to report a reason.
    EXPECT_EQ(DataFolder::ReadHead(temp / "missing.png", 8), "");
}

TEST(DataFolder, FailuresGiveTheirReasonAndLeaveNothingBehind) {
    TempFolder temp;
    std::string error;
    EXPECT_FALSE(DataFolder::ReadFile(temp / "absent", &error).has_value());
    EXPECT_NE(error.find("absent"), std::string::npos);
    EXPECT_FALSE(DataFolder::Exists(temp / "absent"));

    std::filesystem::create_directory(temp / "taken");  // a folder where the file should go
    // Cleared so that the text of the previous failure can't satisfy the next check.
    error.clear();
    EXPECT_FALSE(DataFolder::ReadFile(temp / "taken", &error).has_value());
    EXPECT_NE(error.find("taken"), std::string::npos);
    error.clear();
    EXPECT_FALSE(DataFolder::WriteFileAtomic(temp / "taken", "x", &error));
    EXPECT_FALSE(error.empty());
    // Only the folder "taken" may remain: the failed write has to remove whatever it made on the
    // way.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(temp.path), {}), 1);
}

// The writability test leaves nothing, and a start clears the empty test files that a kill
// left (by earlier versions, or on a file system without nameless files) once they are old.
TEST(DataFolder, TheWritabilityTestLeavesNoFileAndOldOnesAreCleared) {
    TempFolder temp;
    const std::string old = temp / ".write-test-Ab12cd";
    const std::string fresh = temp / ".write-test-Xy34zw";
    const std::string kept = temp / ".write-test-notes";
    for (const std::string& path : {old, fresh, kept}) {
        // The braces are needed: with parentheses this would declare a new variable called path
        // and create no file.
        std::ofstream{path};
    }
    // Only this file is aged, by an hour; the other two are as new as the test.
    std::filesystem::last_write_time(
        old, std::filesystem::file_time_type::clock::now() - std::chrono::hours(1));
    std::string error;
    EXPECT_TRUE(DataFolder::CanCreateFilesIn(temp.path, &error)) << error;
    DataFolder data(temp.path);
    EXPECT_TRUE(data.Writable());
    EXPECT_FALSE(std::filesystem::exists(old));
    EXPECT_TRUE(std::filesystem::exists(fresh));
    EXPECT_TRUE(std::filesystem::exists(kept));
    // The two left are `fresh` and `kept`, so neither the direct probe nor the one behind the
    // constructor added a file.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(temp.path), {}), 2);
}

TEST(DataFolder, ANewFileFollowsTheUmaskAndAReplacedOneKeepsItsMode) {
    TempFolder temp;
    // With this mask a new file gets 0666 & ~022 = 0644, the mode expected below whatever umask
    // the tests were started with.
    const mode_t old = umask(022);
    std::string error;
    ASSERT_TRUE(DataFolder::WriteFileAtomic(temp / "new", "x", &error)) << error;
    umask(old);
    auto mode = [](const std::string& path) {
        return std::filesystem::status(path).permissions() & std::filesystem::perms::all;
    };
    using std::filesystem::perms;
    EXPECT_EQ(mode(temp / "new"),
              perms::owner_read | perms::owner_write | perms::group_read | perms::others_read);
    // Narrowed to 0600, so a replacement that took the usual mode of a new file would show.
    std::filesystem::permissions(temp / "new", perms::owner_read | perms::owner_write);
    ASSERT_TRUE(DataFolder::WriteFileAtomic(temp / "new", "y", &error)) << error;
    EXPECT_EQ(mode(temp / "new"), perms::owner_read | perms::owner_write);
}

// The report's way of writing: only over nothing or a regular file. Without the check (the
// settings store) a pipe or link in the way is replaced, never written through.
TEST(DataFolder, AWriteForRegularFilesOnlyLeavesPipesAndLinksAlone) {
    TempFolder temp;
    mkfifo((temp / "pipe").c_str(), 0600);
    std::ofstream(temp / "target") << "kept";
    std::filesystem::create_symlink(temp / "target", temp / "link");
    std::string error;
    for (const char* name : {"pipe", "link"}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(DataFolder::WriteFileAtomic(temp / name, "x", &error, true));
        EXPECT_EQ(error, temp / name + " is no longer a regular file; it is left alone");
        EXPECT_FALSE(DataFolder::CanReplace(temp / name, &error));
        // symlink_status looks at the link itself; status would follow it and report the regular
        // target.
        EXPECT_FALSE(
            std::filesystem::is_regular_file(std::filesystem::symlink_status(temp / name)));
        // Without the fourth argument the same write succeeds, and the name then holds a regular
        // file.
        EXPECT_TRUE(DataFolder::WriteFileAtomic(temp / name, "x", &error)) << error;
        EXPECT_EQ(DataFolder::ReadFile(temp / name, &error), "x");
    }
    // The link was replaced by a file of its own, so its former target keeps its text.
    EXPECT_EQ(DataFolder::ReadFile(temp / "target", &error), "kept");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(temp.path), {}), 3);
}

TEST(DataFolder, AReaderNeverSeesAHalfWrittenFile) {
    TempFolder temp;
    const std::string file = temp / "image.png";
    // The two contents differ in both length and letter, so a cut or mixed read equals neither.
    const std::string before(200000, 'a');
    const std::string after(300000, 'b');
    std::string error;
    // Written before the thread starts, so that the first read already finds a file.
    ASSERT_TRUE(DataFolder::WriteFileAtomic(file, before, &error));
    std::atomic<bool> done = false;
    std::thread writer([&] {
        for (int i = 0; i < 100; ++i) {
            DataFolder::WriteFileAtomic(file, i % 2 == 0 ? after : before, nullptr);
        }
        done = true;
    });
    int torn = 0;
    while (!done) {
        const auto bytes = DataFolder::ReadFile(file, nullptr);
        // A failed read counts as torn too: the name must not vanish even for a moment between two
        // versions.
        torn += !bytes || (*bytes != before && *bytes != after);
    }
    writer.join();
    EXPECT_EQ(torn, 0);
}

TEST(DataFolder, WithoutAFolderThePerUserFolderIsUsed) {
    TempFolder temp;
    const char* old = std::getenv("XDG_DATA_HOME");
    // Copied because setenv may invalidate the pointer from getenv; afterwards `old` only tells
    // whether the variable was set.
    const std::string saved = old != nullptr ? old : "";
    setenv("XDG_DATA_HOME", temp.path.c_str(), 1);
    DataFolder data("");
    // Restored before the checks, so the path must have been settled while `data` was constructed.
    old != nullptr ? setenv("XDG_DATA_HOME", saved.c_str(), 1) : unsetenv("XDG_DATA_HOME");
    EXPECT_EQ(data.Path(), temp / "ludo/ludo");
    EXPECT_TRUE(data.Writable());
}

TEST(DataFolder, ThePerUserFolderIsWhereSdlPutsIt) {
    // Stored files already live where SDL's per-user folder is; the path must not move.
    TempFolder temp;
    const char* savedData = std::getenv("XDG_DATA_HOME");
    const char* savedHome = std::getenv("HOME");
    const std::string keptData = savedData ? savedData : "";
    const std::string keptHome = savedHome ? savedHome : "";
    // An empty optional means the variable is unset, which is not the same as set to an empty
    // string.
    struct Case {
        std::optional<std::string> data;
        std::optional<std::string> home;
    };
    // The pairs cover the data variable winning over the home folder, the fallback to the home
    // folder, a trailing slash on either, and neither being set.
    for (const Case& c : {Case{temp / "xdg", temp / "home"}, Case{temp / "xdg/", std::nullopt},
                          Case{std::nullopt, temp / "home"}, Case{std::nullopt, temp / "home/"},
                          Case{std::nullopt, std::nullopt}}) {
        c.data ? setenv("XDG_DATA_HOME", c.data->c_str(), 1) : unsetenv("XDG_DATA_HOME");
        c.home ? setenv("HOME", c.home->c_str(), 1) : unsetenv("HOME");
        std::string error;
        const std::optional<std::string> ours = UserDataFolder("ludo", "ludo", &error);
        char* sdl = SDL_GetPrefPath("ludo", "ludo");
        ASSERT_EQ(ours.has_value(), sdl != nullptr) << error;
        if (sdl != nullptr) {
            // Compared as exact text, so the separators, the closing one included, must match as
            // well.
            EXPECT_EQ(*ours, sdl);
            EXPECT_TRUE(std::filesystem::is_directory(*ours));
            // SDL allocates this string and leaves it to the caller to release with SDL_free.
            SDL_free(sdl);
        } else {
            // Where SDL finds no folder, ours must fail with the very same message.
            EXPECT_EQ(error, SDL_GetError());
        }
    }
    savedData ? setenv("XDG_DATA_HOME", keptData.c_str(), 1) : unsetenv("XDG_DATA_HOME");
    savedHome ? setenv("HOME", keptHome.c_str(), 1) : unsetenv("HOME");
}
