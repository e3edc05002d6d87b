/*
 * Passes picture files to worker threads under one mutex. A path moves from the queue to
 * inProgress to decoded, and Take removes its result from there. Workers sleep on the condition
 * variable until there is a path or a stop, and let go of the mutex while they read and decode.
 */
#include "platform/engine/PictureDecoder.h"

#include <SDL.h>

#include <algorithm>

#include "platform/engine/ImageCodec.h"
#include "platform/engine/storage/DataFolder.h"

namespace {

// More threads than this only fight over the memory bus for a scene's few dozen pictures.
constexpr int mostWorkers = 4;

}  // namespace

PictureDecoder::Result PictureDecoder::DecodeFile(const std::string& path) {
    Result result;
    std::string error;
    if (const auto bytes = DataFolder::ReadFile(path, &error)) {
        auto texture = std::make_shared<Texture>(0, 0, path);
        if (ImageCodec::Decode(*bytes, *texture, &error)) {
            result.texture = std::move(texture);
        } else {
            result.error = "cannot be decoded (" + error + ")";
        }
    } else {
        result.error = "is missing (" + error + ")";
    }
    return result;
}

int PictureDecoder::WorkersForThisMachine() {
    const int cores = static_cast<int>(std::thread::hardware_concurrency());
    // An unknown core count reads as 0 and still gives one worker; 4 cores give 3, and 16 give 4.
    return std::clamp(cores - 1, 1, mostWorkers);
}

PictureDecoder::PictureDecoder(int workers) : workerCount(std::max(1, workers)) {}

// Files still queued are dropped, but one being decoded is finished, since a worker looks at the
// flag only between files. The mutex must be free before the joins, because workers need it to
// store a result and see the flag.
PictureDecoder::~PictureDecoder() {
    {
        std::lock_guard lock(mutex);
        stopping = true;
        queue.clear();
    }
    changed.notify_all();
    for (std::thread& worker : workers) {
        worker.join();
    }
}

// The caller holds the mutex; locking it again here would deadlock.
bool PictureDecoder::Queued(const std::string& path) const {
    return std::find(queue.begin(), queue.end(), path) != queue.end();
}

void PictureDecoder::StartWorkers() {
    std::lock_guard lock(mutex);
    while (static_cast<int>(workers.size()) < workerCount) {
        workers.emplace_back([this] { Work(); });
    }
}

void PictureDecoder::Queue(const std::vector<std::string>& paths) {
    {
        std::lock_guard lock(mutex);
        for (const std::string& path : paths) {
            if (!inProgress.count(path) && !decoded.count(path) && !Queued(path)) {
                queue.push_back(path);
            }
        }
        // One thread per file waiting, up to the count: a few pictures need no more.
        while (static_cast<int>(workers.size()) < workerCount &&
               workers.size() < queue.size() + inProgress.size()) {
            workers.emplace_back([this] { Work(); });
        }
    }
    changed.notify_all();
}

bool PictureDecoder::Take(const std::string& path, Result& result) {
    std::unique_lock lock(mutex);
    if (auto waiting = std::find(queue.begin(), queue.end(), path); waiting != queue.end()) {
        queue.erase(waiting);
        return false;
    }
    // A path that was never queued passes this wait at once and is not found below. A file that
    // failed to decode is found, so Take returns true with a null texture and the reason.
    changed.wait(lock, [&] { return !inProgress.count(path); });
    auto found = decoded.find(path);
    if (found == decoded.end()) {
        return false;
    }
    result = std::move(found->second);
    decoded.erase(found);
    return true;
}

bool PictureDecoder::Pending(const std::string& path) const {
    std::lock_guard lock(mutex);
    return inProgress.count(path) || Queued(path);
}

bool PictureDecoder::Done(const std::vector<std::string>& paths) const {
    std::lock_guard lock(mutex);
    // A path that was never queued counts as done, and so does an empty list.
    return std::none_of(paths.begin(), paths.end(), [this](const std::string& path) {
        return inProgress.count(path) || Queued(path);
    });
}

void PictureDecoder::Finish() {
    std::unique_lock lock(mutex);
    changed.wait(lock, [this] { return queue.empty() && inProgress.empty(); });
}

void PictureDecoder::Work() {
    std::unique_lock lock(mutex);
    for (;;) {
        changed.wait(lock, [this] { return stopping || !queue.empty(); });
        if (stopping) {
            // What the picture library kept for this thread (its error text) goes with it.
            lock.unlock();
            SDL_TLSCleanup();
            return;
        }
        const std::string path = queue.front();
        queue.pop_front();
        // Leaving the queue and entering inProgress happen under one lock, so Finish cannot see
        // both empty while a file is between them.
        inProgress.insert(path);
        lock.unlock();
        Result result = DecodeFile(path);
        lock.lock();
        decoded[path] = std::move(result);
        inProgress.erase(path);
        // Workers, Take and Finish wait on the same condition variable, so waking just one thread
        // could miss the one this result is for.
        changed.notify_all();
    }
}
