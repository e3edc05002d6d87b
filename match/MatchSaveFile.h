#pragma once

#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "match/MatchSave.h"

// The saved match: one file in the data folder, replaced atomically (written beside, flushed,
// renamed), by a thread of its own so that the frame never waits for the disk. Writes and
// removals apply in the order they were asked for; one asked for while another waits its turn
// takes that one's place, so a removal is never undone by an older write.
class MatchSaveFile {
public:
    // Name of the file in the data folder.
    static constexpr const char* fileName = "match.json";
    // A saved match larger than this is not one this game wrote.
    static constexpr std::size_t maxBytes = 1 << 20;

    // The file at this path; nothing is written when the folder takes no files. Removes what
    // writers killed in the middle of a write left beside it.
    MatchSaveFile(std::string path, bool writable);
    // Finishes the write or removal in progress or waiting.
    ~MatchSaveFile();
    MatchSaveFile(const MatchSaveFile&) = delete;
    MatchSaveFile& operator=(const MatchSaveFile&) = delete;

    // Where the file is.
    const std::string& Path() const { return path; }
    // Replace the file with this text, off the frame.
    void Write(std::string text);
    // Replace the file with this save, turned into its text off the frame too.
    void Write(MatchSave save);
    // Remove the file, off the frame.
    void Remove();
    // Wait until every write and removal asked for so far is done.
    void Flush();
    // The file's text once the work asked for so far is done: nothing when there is no file
    // (why empty) or it cannot be one this game wrote (why says what is wrong).
    std::optional<std::string> Read(std::string* why);

private:
    enum class Job { None, Write, Remove };

    void Work();
    // Carry out one write or removal; the reason when it failed, empty when it was done.
    std::string Do(Job job, std::string text, std::optional<MatchSave> save);
    // Say once in the log that saves fail, until one succeeds again.
    void Report(const std::string& error);
    void Ask(Job job, std::string text, std::optional<MatchSave> save = std::nullopt);

    std::string path;
    bool writable;
    std::mutex mutex;
    std::condition_variable wake;
    std::condition_variable idle;
    Job pending = Job::None;
    std::string pendingText;
    std::optional<MatchSave> pendingSave;
    bool busy = false;
    bool stopping = false;
    bool failureReported = false;
    std::thread worker;
};
