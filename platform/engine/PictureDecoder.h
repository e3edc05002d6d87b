#pragma once

#include <condition_variable>
#include <deque>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/engine/Texture.h"

// Decodes picture files on a worker thread, ahead of the scene that will show them, so that a
// scene loading in the background does not stall the frames of the scene still showing. The
// main thread takes each result once; a file it asks for before the worker has begun on it is
// handed back undecoded, for the main thread to decode itself.
class PictureDecoder {
public:
    // A file's outcome: its texture, or nullptr with the reason.
    struct Result {
        TexturePtr texture;
        std::string error;
    };

    // Read and decode one file, on any thread.
    static Result DecodeFile(const std::string& path);

    PictureDecoder() = default;
    ~PictureDecoder();
    PictureDecoder(const PictureDecoder&) = delete;
    PictureDecoder& operator=(const PictureDecoder&) = delete;

    // Queue files (by path) that are not queued or decoded yet; the worker starts on the first.
    void Queue(const std::vector<std::string>& paths);
    // Take a file's result: at once if it is decoded, after the worker finishes it if it is
    // being decoded. False when the file was never queued or is still waiting in the queue
    // (it leaves the queue then); the caller decodes it itself.
    bool Take(const std::string& path, Result& result);
    // Whether the worker has nothing of these files left to do.
    bool Done(const std::vector<std::string>& paths) const;
    // Wait until the queue is empty and the worker idle.
    void Finish();

private:
    void Work();

    mutable std::mutex mutex;
    std::condition_variable changed;
    std::deque<std::string> queue;
    std::string inProgress;
    std::map<std::string, Result> decoded;
    bool stopping = false;
    std::thread worker;
};
