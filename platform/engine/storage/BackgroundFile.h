#pragma once

#include <condition_variable>
#include <cstddef>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

// One file in the data folder, replaced atomically (written beside, flushed, renamed) by a
// thread of its own, so that the frame never waits for the disk. Writes and removals apply in
// the order they were asked for; one asked for while another waits its turn takes that one's
// place, so a removal is never undone by an older write.
class BackgroundFile {
public:
    // The file at this path, named `what` in the log; nothing is written when the folder takes
    // no files. A file larger than `most` bytes is not read. Removes what writers killed in the
    // middle of a write left beside it.
    BackgroundFile(std::string path, bool writable, std::string what, std::size_t most);
    // Finishes the write or removal in progress or waiting.
    ~BackgroundFile();
    BackgroundFile(const BackgroundFile&) = delete;
    BackgroundFile& operator=(const BackgroundFile&) = delete;

    // Where the file is.
    const std::string& Path() const { return path; }
    // Replace the file with this text, off the frame.
    void Write(std::string text);
    // Replace the file with the text this makes, made off the frame too.
    void Write(std::function<std::string()> text);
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
    std::string Do(Job job, std::function<std::string()> text);
    // Say once in the log that writes fail, until one succeeds again.
    void Report(const std::string& error);
    void Ask(Job job, std::function<std::string()> text);

    std::string path;
    bool writable;
    std::string what;
    std::size_t maxBytes;
    std::mutex mutex;
    std::condition_variable wake;
    std::condition_variable idle;
    Job pending = Job::None;
    std::function<std::string()> pendingText;
    bool busy = false;
    bool stopping = false;
    bool failureReported = false;
    std::thread worker;
};
