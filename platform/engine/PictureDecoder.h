#pragma once

#include <condition_variable>
#include <deque>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "platform/engine/Texture.h"

// Decodes picture files on worker threads, ahead of the scene that will show them, so that a
// scene loading in the background does not stall the frames of the scene still showing, and
// the first scene's pictures are ready by the time the window is. The main thread takes each
// result once; a file it asks for before a worker has begun on it is handed back undecoded,
// for the main thread to decode itself.
class PictureDecoder {
public:
    // A file's outcome: its texture, or nullptr with the reason.
    struct Result {
        TexturePtr texture;
        std::string error;
    };

    // Read and decode one file, on any thread.
    static Result DecodeFile(const std::string& path);
    // Worker threads worth starting on this machine: one core is left to the main thread.
    static int WorkersForThisMachine();

    // Decode on up to this many threads, started when files are first queued.
    explicit PictureDecoder(int workers = 1);
    ~PictureDecoder();
    PictureDecoder(const PictureDecoder&) = delete;
    PictureDecoder& operator=(const PictureDecoder&) = delete;

    // Start every worker now, to wait for files: a window run starts them before its video
    // starts.
    void StartWorkers();
    // Queue files (by path) that are not queued or decoded yet; the workers start on the first.
    void Queue(const std::vector<std::string>& paths);
    // Take a file's result: at once if it is decoded, after a worker finishes it if it is
    // being decoded. False when the file was never queued or is still waiting in the queue
    // (it leaves the queue then); the caller decodes it itself.
    bool Take(const std::string& path, Result& result);
    // Whether the file waits in the queue or is being decoded (its result is still to come).
    bool Pending(const std::string& path) const;
    // Whether the workers have nothing of these files left to do.
    bool Done(const std::vector<std::string>& paths) const;
    // Wait until the queue is empty and every worker idle.
    void Finish();

private:
    void Work();
    bool Queued(const std::string& path) const;

    const int workerCount;
    mutable std::mutex mutex;
    std::condition_variable changed;
    std::deque<std::string> queue;
    std::set<std::string> inProgress;
    std::map<std::string, Result> decoded;
    bool stopping = false;
    std::vector<std::thread> workers;
};
