#include "platform/engine/PictureDecoder.h"

#include <algorithm>

#include "platform/engine/ImageCodec.h"
#include "platform/engine/MediaBackend.h"
#include "platform/engine/storage/DataFolder.h"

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

PictureDecoder::~PictureDecoder() {
    {
        std::lock_guard lock(mutex);
        stopping = true;
        queue.clear();
    }
    changed.notify_all();
    if (worker.joinable()) {
        worker.join();
    }
}

void PictureDecoder::Queue(const std::vector<std::string>& paths) {
    {
        std::lock_guard lock(mutex);
        for (const std::string& path : paths) {
            if (path != inProgress && !decoded.count(path) &&
                std::find(queue.begin(), queue.end(), path) == queue.end()) {
                queue.push_back(path);
            }
        }
        if (!worker.joinable() && !queue.empty()) {
            worker = std::thread([this] { Work(); });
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
    changed.wait(lock, [&] { return inProgress != path; });
    auto found = decoded.find(path);
    if (found == decoded.end()) {
        return false;
    }
    result = std::move(found->second);
    decoded.erase(found);
    return true;
}

bool PictureDecoder::Done(const std::vector<std::string>& paths) const {
    std::lock_guard lock(mutex);
    return std::none_of(paths.begin(), paths.end(), [this](const std::string& path) {
        return path == inProgress || std::find(queue.begin(), queue.end(), path) != queue.end();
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
            if (MediaBackend* media = MediaBackend::IfLoaded()) {
                media->EndThread();
            }
            return;
        }
        inProgress = queue.front();
        queue.pop_front();
        const std::string path = inProgress;
        lock.unlock();
        Result result = DecodeFile(path);
        lock.lock();
        decoded[path] = std::move(result);
        inProgress.clear();
        changed.notify_all();
    }
}
