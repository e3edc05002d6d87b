#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "platform/engine/storage/DataFolder.h"
#include "platform/engine/storage/Settings.h"
#include "tests/services/ServicesSupport.h"

namespace {

void WriteText(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

std::vector<std::string> FilesIn(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        names.push_back(entry.path().filename().string());
    }
    return names;
}

// A process id that no process has: a child that has ended and been reaped.
pid_t GonePid() {
    const pid_t child = fork();
    if (child == 0) {
        _exit(0);
    }
    waitpid(child, nullptr, 0);
    return child;
}

}  // namespace

TEST(Settings, ValuesSurviveARestartAndEveryChangeIsOnDisk) {
    TempFolder folder;
    const std::string file = folder / "settings.json";
    {
        Settings settings(file);
        EXPECT_FALSE(settings.HasKey("WatchCount"));
        EXPECT_EQ(settings.GetInt("WatchCount", 7), 7);
        settings.SetInt("WatchCount", 4);
        settings.SetInt("DataUpload", 1);
        settings.SetInt("Negative", -2147483647 - 1);
        settings.DeleteKey("DataUpload");
        // Keys are compared exactly.
        EXPECT_FALSE(settings.HasKey("watchcount"));
    }
    Settings reopened(file);
    EXPECT_EQ(reopened.GetInt("WatchCount"), 4);
    EXPECT_EQ(reopened.GetInt("Negative"), -2147483647 - 1);
    EXPECT_FALSE(reopened.HasKey("DataUpload"));
    // No temporary file is left behind.
    EXPECT_EQ(FilesIn(folder.path), std::vector<std::string>{"settings.json"});
}

TEST(Settings, ACorruptFileGivesTheDefaultsWithAnErrorAndTheNextWriteRepairsIt) {
    const std::vector<std::string> corrupt = {
        "",                          // empty
        "{\"WatchCount\": 4, \"Da",  // truncated mid-write
        std::string(4, '\0'),        // zeros after a power loss
        "[1, 2]",                    // not an object
        "garbage",
        "{\"WatchCount\": 1e400}",  // beyond a double
    };
    for (const auto& text : corrupt) {
        SCOPED_TRACE(text);
        TempFolder folder;
        const std::string file = folder / "settings.json";
        WriteText(file, text);
        ErrorLines errors;
        Settings settings(file);
        ASSERT_EQ(errors.lines.size(), 1u);
        EXPECT_NE(errors.lines[0].find(file), std::string::npos) << errors.All();
        EXPECT_FALSE(settings.HasKey("WatchCount"));

        settings.SetInt("DataUpload", 0);
        Settings reopened(file);
        EXPECT_EQ(errors.lines.size(), 1u) << errors.All();
        EXPECT_EQ(reopened.GetInt("DataUpload", -1), 0);
    }
}

TEST(Settings, EntriesThatAreNotWholeNumbersAreDroppedAndTheRestKept) {
    TempFolder folder;
    const std::string file = folder / "settings.json";
    WriteText(file, R"({"WatchCount": 3, "Text": "x", "Fraction": 1.5, "Huge": 99999999999,
                        "Largest": 18446744073709551615, "Smallest": -9223372036854775808})");
    ErrorLines errors;
    Settings settings(file);
    EXPECT_EQ(settings.GetInt("WatchCount"), 3);
    for (const char* key : {"Text", "Fraction", "Huge", "Largest", "Smallest"}) {
        EXPECT_FALSE(settings.HasKey(key)) << key << " = " << settings.GetInt(key);
    }
    EXPECT_EQ(errors.lines.size(), 5u) << errors.All();
}

// What stands where the store's file should be. Each gives one error line and the defaults at
// start, without blocking; the next change replaces it by the store, leaving what a link
// points to alone, or (a folder) fails with one more line.
TEST(Settings, APathThatIsNotARegularFileIsACorruptStore) {
    struct Case {
        const char* name;
        std::function<void(const std::string& file, const std::string& outside)> make;
        bool replaced;
    };
    const std::vector<Case> cases = {
        {"a pipe", [](const std::string& f, const std::string&) { mkfifo(f.c_str(), 0600); }, true},
        {"a link to a file",
         [](const std::string& f, const std::string& outside) {
             WriteText(outside, R"({"WatchCount": 5})");
             std::filesystem::create_symlink(outside, f);
         },
         true},
        {"a link to a device",
         [](const std::string& f, const std::string&) {
             std::filesystem::create_symlink("/dev/zero", f);
         },
         true},
        {"a device",
         [](const std::string& f, const std::string&) {
             // Only root may make one; others see the link case above.
             if (mknod(f.c_str(), S_IFCHR | 0600, makedev(1, 5)) != 0) {
                 std::filesystem::create_symlink("/dev/zero", f);
             }
         },
         true},
        {"a folder",
         [](const std::string& f, const std::string&) { std::filesystem::create_directory(f); },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder folder;
        const std::string file = folder / "settings.json";
        const std::string outside = folder / "elsewhere.json";
        c.make(file, outside);
        ErrorLines errors;
        Settings settings(file);
        ASSERT_EQ(errors.lines.size(), 1u) << errors.All();
        EXPECT_NE(errors.lines[0].find(file + " is not a regular file"), std::string::npos);
        EXPECT_FALSE(settings.HasKey("WatchCount"));
        settings.SetInt("DataUpload", 1);
        EXPECT_EQ(errors.lines.size(), c.replaced ? 1u : 2u) << errors.All();
        if (c.replaced) {
            EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::symlink_status(file)));
            EXPECT_EQ(Settings(file).GetInt("DataUpload"), 1);
        }
        if (std::filesystem::exists(outside)) {
            EXPECT_EQ(Settings(outside).GetInt("WatchCount"), 5);
        }
    }
}

// Processes changing one store at once, each adding to one shared count and setting a key of
// its own: under the folder's lock no change of any of them is lost.
TEST(Settings, ChangesOfProcessesSharingTheStoreAreNeverLost) {
    TempFolder folder;
    const std::string file = folder / "settings.json";
    constexpr int processes = 8;
    constexpr int changes = 100;
    std::vector<pid_t> children;
    for (int p = 0; p < processes; ++p) {
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            Log::SetConsole(false);
            Settings settings(file);
            for (int i = 0; i < changes; ++i) {
                settings.AddInt("WatchCount", 1, 0, 1 << 30);
                settings.SetInt("Process" + std::to_string(p), i);
            }
            _exit(0);
        }
        children.push_back(child);
    }
    for (pid_t child : children) {
        int status = 0;
        waitpid(child, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    Settings settings(file);
    EXPECT_EQ(settings.GetInt("WatchCount"), processes * changes);
    for (int p = 0; p < processes; ++p) {
        EXPECT_EQ(settings.GetInt("Process" + std::to_string(p), -1), changes - 1) << p;
    }
    EXPECT_EQ(FilesIn(folder.path), std::vector<std::string>{"settings.json"});
}

// A change starts from what the file holds now, so a store opened earlier keeps what another
// copy wrote meanwhile; AddInt stays within its bounds.
TEST(Settings, AChangeKeepsWhatAnotherCopyWroteSince) {
    TempFolder folder;
    const std::string file = folder / "settings.json";
    Settings first(file);
    Settings second(file);
    first.SetInt("WatchCount", 4);
    second.SetInt("DataUpload", 1);
    EXPECT_EQ(second.AddInt("WatchCount", 1, 0, 5), 5);
    EXPECT_EQ(first.AddInt("WatchCount", 1, 0, 5), 5) << "held at the highest";
    EXPECT_EQ(first.AddInt("WatchCount", -9, 0, 5), 0) << "held at the lowest";
    Settings reopened(file);
    EXPECT_EQ(reopened.GetInt("WatchCount", -1), 0);
    EXPECT_EQ(reopened.GetInt("DataUpload", -1), 1);
}

// A file beyond 1 MiB is not one this game wrote: one line, the defaults, and its bytes are
// never all read (a file of a gigabyte of zeros costs nothing).
TEST(Settings, AFileLargerThanTheCapIsCorrupt) {
    TempFolder folder;
    const std::string file = folder / "settings.json";
    WriteText(file, R"({"WatchCount": 3})");
    std::filesystem::resize_file(file, 1u << 30);
    ErrorLines errors;
    Settings settings(file);
    ASSERT_EQ(errors.lines.size(), 1u) << errors.All();
    EXPECT_NE(errors.lines[0].find(file + " is corrupt (larger than 1048576 bytes)"),
              std::string::npos)
        << errors.All();
    EXPECT_FALSE(settings.HasKey("WatchCount"));
    settings.SetInt("DataUpload", 1);
    EXPECT_LT(std::filesystem::file_size(file), 100u);
    EXPECT_EQ(Settings(file).GetInt("DataUpload"), 1);

    // At the cap it is read.
    std::string padded = R"({"WatchCount": 3})";
    padded.resize(Settings::maxBytes, ' ');
    WriteText(file, padded);
    EXPECT_EQ(Settings(file).GetInt("WatchCount"), 3);
}

TEST(Settings, AStartRemovesTheTemporaryFilesOfKilledWritersAndKeepsWritesInProgress) {
    TempFolder folder;
    const std::string file = folder / "settings.json";
    WriteText(file, R"({"WatchCount": 2})");
    const std::string gone = file + ".tmp-" + std::to_string(GonePid()) + "-1";
    const std::string running = file + ".tmp-1-7";  // process 1 is always running
    const std::string mine = file + ".tmp-" + std::to_string(getpid()) + "-3";
    const std::string oldStyle = file + ".tmp-a8Zq3F";  // as earlier versions named them
    const std::string freshOldStyle = file + ".tmp-Qx81bc";
    for (const auto& path : {gone, running, mine, oldStyle, freshOldStyle}) {
        WriteText(path, "{\"WatchCount\": ");
    }
    WriteText(folder / "settings.json.bak", "{}");
    const auto hourAgo = std::filesystem::file_time_type::clock::now() - std::chrono::hours(1);
    std::filesystem::last_write_time(oldStyle, hourAgo);
    std::vector<std::string> info;
    const int listener =
        Log::AddListener([&](Log::Level, std::string_view line) { info.emplace_back(line); });
    Settings settings(file);
    Log::RemoveListener(listener);
    EXPECT_EQ(settings.GetInt("WatchCount"), 2);
    EXPECT_FALSE(std::filesystem::exists(gone));
    EXPECT_FALSE(std::filesystem::exists(oldStyle));
    for (const auto& kept : {running, mine, freshOldStyle, folder / "settings.json.bak"}) {
        EXPECT_TRUE(std::filesystem::exists(kept)) << kept;
    }
    ASSERT_EQ(info.size(), 1u);
    EXPECT_EQ(info[0], "Removed 2 leftover temporary files of " + file + " (interrupted writes)");
}

TEST(Settings, AFolderThatCannotBeWrittenKeepsTheValuesInMemoryWithOneErrorLine) {
    struct Case {
        const char* name;
        bool needsUser;  // permissions do not stop root
        std::function<std::string(const TempFolder&)> block;
    };
    const std::vector<Case> cases = {
        {"a file in the way", false,
         [](const TempFolder& f) {
             WriteText(f / "blocked", "");
             return f / "blocked/data";
         }},
        {"a read-only folder with old values", true,
         [](const TempFolder& f) {
             std::filesystem::create_directory(f / "data");
             WriteText(f / "data/settings.json", R"({"WatchCount": 9})");
             std::filesystem::permissions(f / "data", std::filesystem::perms::owner_read |
                                                          std::filesystem::perms::owner_exec);
             return f / "data";
         }},
        // Taken by root too: the process file system has no room for files.
        {"a file system without files", false,
         [](const TempFolder&) { return std::string("/proc"); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.needsUser && geteuid() == 0) {
            continue;
        }
        TempFolder folder;
        const std::string path = c.block(folder);
        ErrorLines errors;
        DataFolder data(path);
        EXPECT_FALSE(data.Writable());
        {
            Settings settings(data.Path() + "/settings.json");
            for (int i = 0; i < 5; ++i) {
                settings.SetInt("WatchCount", i);
            }
            EXPECT_EQ(settings.GetInt("WatchCount"), 4);
        }
        ASSERT_EQ(errors.lines.size(), 1u) << errors.All();
        EXPECT_NE(errors.lines[0].find(path), std::string::npos);
        if (c.needsUser) {
            std::error_code ignored;  // let the folder be removed
            std::filesystem::permissions(path, std::filesystem::perms::owner_all,
                                         std::filesystem::perm_options::add, ignored);
        }
    }
}

TEST(Settings, AWriteThatFailsIsReportedOnceAndRetriedOnTheNextChange) {
    TempFolder folder;
    const std::string data = folder / "data";
    std::filesystem::create_directory(data);
    Settings settings(data + "/settings.json");
    ErrorLines errors;
    std::filesystem::remove(data);
    WriteText(data, "");  // the folder vanished and a file took its place
    settings.SetInt("WatchCount", 1);
    settings.SetInt("WatchCount", 2);
    EXPECT_EQ(errors.lines.size(), 1u) << errors.All();

    std::filesystem::remove(data);
    std::filesystem::create_directory(data);
    settings.SetInt("WatchCount", 2);  // unchanged value, but the file lags: written now
    EXPECT_EQ(Settings(data + "/settings.json").GetInt("WatchCount"), 2);
}

// A child process rewrites the store in a loop and reports each finished write on a pipe; the
// parent kills it with SIGKILL after a seeded number of reports and a seeded pause, so the kill
// lands at varying points of a write. The file must then hold the last reported value or the one
// after it.
TEST(Settings, AKillDuringAWriteLeavesTheOldOrTheNewValueNeverABrokenFile) {
    TempFolder folder;
    const std::string file = folder / "settings.json";
    // Padding makes each write long enough for kills to land inside it.
    std::string padded = "{";
    for (int k = 0; k < 1000; ++k) {
        padded += "\"padding" + std::to_string(k) + "\": " + std::to_string(k) + ", ";
    }
    WriteText(file, padded + "\"counter\": -1}");
    std::mt19937 schedule(20261223);
    for (int round = 0; round < 25; ++round) {
        SCOPED_TRACE(round);
        int reports[2];
        ASSERT_EQ(pipe(reports), 0);
        const int base = round * 1000000;
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(reports[0]);
            Log::SetConsole(false);
            Settings settings(file);
            for (int value = base;; ++value) {
                settings.SetInt("counter", value);
                if (write(reports[1], &value, sizeof value) != sizeof value) {
                    _exit(1);
                }
            }
        }
        close(reports[1]);
        const int killAfter = std::uniform_int_distribution<int>(1, 5)(schedule);
        int last = base - 1;
        for (int seen = 0; seen < killAfter; ++seen) {
            ASSERT_EQ(read(reports[0], &last, sizeof last), static_cast<ssize_t>(sizeof last));
        }
        // A seeded stretch of busy work moves the kill to a varying point of the next write.
        const int spin = std::uniform_int_distribution<int>(0, 1000000)(schedule);
        std::atomic<int> work = 0;
        for (int i = 0; i < spin; ++i) {
            work.fetch_add(1, std::memory_order_relaxed);
        }
        kill(child, SIGKILL);
        waitpid(child, nullptr, 0);
        int more = 0;
        while (read(reports[0], &more, sizeof more) == static_cast<ssize_t>(sizeof more)) {
            last = more;
        }
        close(reports[0]);

        ErrorLines errors;
        Settings settings(file);
        EXPECT_TRUE(errors.lines.empty()) << errors.All();
        // The killed writer's temporary file, if it left one, is gone.
        EXPECT_EQ(FilesIn(folder.path), std::vector<std::string>{"settings.json"});
        const int counter = settings.GetInt("counter", -1);
        EXPECT_TRUE(counter == last || counter == last + 1) << counter << " after " << last;
        EXPECT_EQ(settings.GetInt("padding999", -1), 999);
    }
}
