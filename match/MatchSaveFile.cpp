/*
 * Keeps one file on disk in step with the latest request, through a one-place queue shared by the
 * callers and a worker thread. Ask fills the place and wakes Work, which takes the job out under
 * the lock, runs Do without the lock and reports the outcome. Flush waits until the place is empty
 * and the worker is at rest, and Read flushes first so that it sees the result of earlier
 * requests. In the browser build Ask carries out the job itself.
 */
#include "match/MatchSaveFile.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

#include "platform/engine/Log.h"
#include "platform/engine/storage/DataFolder.h"

MatchSaveFile::MatchSaveFile(std::string file, bool canWrite)
    : path(std::move(file)), writable(canWrite) {
    if (writable) {
        DataFolder::RemoveLeftovers(path);
    }
}

MatchSaveFile::~MatchSaveFile() {
    {
        std::lock_guard lock(mutex);
        stopping = true;
    }
    wake.notify_all();
    // The thread starts with the first job, so there may be none to join.
    if (worker.joinable()) {
        worker.join();
    }
}

void MatchSaveFile::Write(std::string text) {
    Ask(Job::Write, std::move(text));
}

void MatchSaveFile::Write(MatchSave save) {
    Ask(Job::Write, {}, std::move(save));
}

void MatchSaveFile::Remove() {
    Ask(Job::Remove, {});
}

void MatchSaveFile::Ask(Job job, std::string text, std::optional<MatchSave> save) {
    if (!writable) {
        return;
    }
#ifdef __EMSCRIPTEN__
    // The browser build has no threads: the save is written here and now.
    Report(Do(job, std::move(text), std::move(save)));
    return;
#endif
    {
        std::lock_guard lock(mutex);
        // All three are overwritten together, so a removal also drops the text or save of a write
        // still waiting.
        pending = job;
        pendingText = std::move(text);
        pendingSave = std::move(save);
        if (!worker.joinable()) {
            worker = std::thread([this] { Work(); });
        }
    }
    wake.notify_all();
}

void MatchSaveFile::Flush() {
    std::unique_lock lock(mutex);
    idle.wait(lock, [this] { return pending == Job::None && !busy; });
}

void MatchSaveFile::Work() {
    std::unique_lock lock(mutex);
    for (;;) {
        wake.wait(lock, [this] { return stopping || pending != Job::None; });
        // Testing pending rather than stopping lets a job left at shutdown run before the thread
        // ends.
        if (pending == Job::None) {
            return;
        }
        const Job job = std::exchange(pending, Job::None);
        std::string text = std::move(pendingText);
        std::optional<MatchSave> save = std::exchange(pendingSave, std::nullopt);
        // The place is already empty while the disk works; without this flag Flush would return in
        // the middle of a write.
        busy = true;
        lock.unlock();
        const std::string error = Do(job, std::move(text), std::move(save));
        lock.lock();
        busy = false;
        Report(error);
        if (pending == Job::None) {
            idle.notify_all();
        }
    }
}

std::string MatchSaveFile::Do(Job job, std::string text, std::optional<MatchSave> save) {
    if (save) {
        text = save->ToText();
    }
    std::string error;
    // A file that is already gone (ENOENT) counts as removed.
    if (job == Job::Write) {
        DataFolder::WriteFileAtomic(path, text, &error, true);
    } else if (unlink(path.c_str()) != 0 && errno != ENOENT) {
        error = "cannot remove " + path + ": " + std::strerror(errno);
    }
    return error;
}

void MatchSaveFile::Report(const std::string& error) {
    // One line for a run of failures (a full disk fails every save).
    if (!error.empty() && !failureReported) {
        failureReported = true;
        Log::Error("Saved match not updated: " + error);
    } else if (error.empty()) {
        failureReported = false;
    }
}

std::optional<std::string> MatchSaveFile::Read(std::string* why) {
    Flush();
    why->clear();
    struct stat info {};
    // lstat does not follow a symbolic link, so a link is turned down below as not a regular file.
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
    // Checked before reading, so that an oversized file is never loaded.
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
