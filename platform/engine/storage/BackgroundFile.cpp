/*
 * Passes writes and removals of one file to a worker thread through a single pending slot. Ask
 * fills the slot and wakes Work, which empties it, runs Do without the lock and reports the
 * result. The mutex guards the slot and the busy and stopping flags; wake calls the worker, idle
 * calls those waiting in Flush. In the browser build Ask does the job itself.
 */
#include "platform/engine/storage/BackgroundFile.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

#include "platform/engine/Log.h"
#include "platform/engine/storage/DataFolder.h"

BackgroundFile::BackgroundFile(std::string file, bool canWrite, std::string name, std::size_t most)
    : path(std::move(file)), writable(canWrite), what(std::move(name)), maxBytes(most) {
    // Done before the worker exists, so it cannot remove the temporary file of this object's own
    // write.
    if (writable) {
        DataFolder::RemoveLeftovers(path);
    }
}

BackgroundFile::~BackgroundFile() {
    {
        std::lock_guard lock(mutex);
        // Set under the lock, so the worker cannot miss it between testing its condition and going
        // to sleep.
        stopping = true;
    }
    wake.notify_all();
    if (worker.joinable()) {
        worker.join();
    }
}

void BackgroundFile::Write(std::string text) {
    Ask(Job::Write, [text = std::move(text)] { return text; });
}

void BackgroundFile::Write(std::function<std::string()> text) {
    // The function runs later on the worker, so whatever it captures must still be valid then and
    // usable from that thread.
    Ask(Job::Write, std::move(text));
}

void BackgroundFile::Remove() {
    Ask(Job::Remove, {});
}

void BackgroundFile::Ask(Job job, std::function<std::string()> text) {
    if (!writable) {
        return;
    }
#ifdef __EMSCRIPTEN__
    // The browser build has no threads: the save is written here and now.
    Report(Do(job, std::move(text)));
    return;
#endif
    {
        std::lock_guard lock(mutex);
        pending = job;
        pendingText = std::move(text);
        // The thread starts with the first job; a file that is only read never has one.
        if (!worker.joinable()) {
            worker = std::thread([this] { Work(); });
        }
    }
    wake.notify_all();
}

void BackgroundFile::Flush() {
    std::unique_lock lock(mutex);
    // An empty slot is not enough: the worker empties it before the job is done, and busy covers
    // that time.
    idle.wait(lock, [this] { return pending == Job::None && !busy; });
}

void BackgroundFile::Work() {
    std::unique_lock lock(mutex);
    for (;;) {
        wake.wait(lock, [this] { return stopping || pending != Job::None; });
        // Tests the slot, not stopping, so a job still waiting at shutdown is carried out first.
        if (pending == Job::None) {
            return;
        }
        const Job job = std::exchange(pending, Job::None);
        std::function<std::string()> text = std::exchange(pendingText, {});
        busy = true;
        lock.unlock();
        const std::string error = Do(job, std::move(text));
        lock.lock();
        busy = false;
        Report(error);
        if (pending == Job::None) {
            idle.notify_all();
        }
    }
}

std::string BackgroundFile::Do(Job job, std::function<std::string()> text) {
    std::string error;
    // Removing a file that is already gone counts as success.
    if (job == Job::Write) {
        DataFolder::WriteFileAtomic(path, text(), &error, true);
    } else if (unlink(path.c_str()) != 0 && errno != ENOENT) {
        error = "cannot remove " + path + ": " + std::strerror(errno);
    }
    return error;
}

void BackgroundFile::Report(const std::string& error) {
    // One line for a run of failures (a full disk fails every save).
    if (!error.empty() && !failureReported) {
        failureReported = true;
        Log::Error(what + " not updated: " + error);
    } else if (error.empty()) {
        failureReported = false;
    }
}

std::optional<std::string> BackgroundFile::Read(std::string* why) {
    Flush();
    why->clear();
    struct stat info {};
    // lstat does not follow links, so a symbolic link is refused below as not a regular file.
    if (lstat(path.c_str(), &info) != 0) {
        if (errno != ENOENT) {
            *why = "cannot look at it: " + std::string(std::strerror(errno));
        }
        return std::nullopt;
    }
    if (!S_ISREG(info.st_mode)) {
        *why = "it is not a regular file";
        return std::nullopt;
    }
    if (static_cast<std::size_t>(info.st_size) > maxBytes) {
        *why = "it is larger than " + std::to_string(maxBytes) + " bytes";
        return std::nullopt;
    }
    std::string error;
    std::optional<std::string> text = DataFolder::ReadFile(path, &error);
    if (!text) {
        *why = error;
    }
    return text;
}
