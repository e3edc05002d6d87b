#pragma once

#include <SDL.h>

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

// Samples of a clip decoded by a ClipDecoder, handed over when ready.
struct DecodedSamples {
    std::mutex mutex;
    // Set once the worker is done with the clip (samples may be empty: it could not decode).
    bool ready = false;
    // The player took over: the worker skips the clip if it has not begun.
    bool abandoned = false;
    // In the mixer's format.
    std::vector<Uint8> bytes;
};

// Decodes OGG Vorbis clips into the mixer's format on a thread of its own, in the order
// they were queued, so that no frame waits for a decode when a clip first plays. Clips
// longer than `streamSeconds` are left alone: they stream when played.
class ClipDecoder {
public:
    // The output format: SDL audio format, channels and rate.
    ClipDecoder(Uint16 format, int channels, int rate, float streamSeconds);
    // Stops the worker after the clip it is decoding.
    ~ClipDecoder();
    ClipDecoder(const ClipDecoder&) = delete;
    ClipDecoder& operator=(const ClipDecoder&) = delete;

    // Decode the file ahead; the samples land in `into`. (In the browser: left to the first
    // play, which decodes it then.)
    void Queue(const std::string& path, std::shared_ptr<DecodedSamples> into);
    // Decode the whole file ahead however long it is, after the jobs queued before it: the
    // samples of a loop that streams, so that it need not decode them as it plays.
    void QueueWhole(const std::string& path, std::shared_ptr<DecodedSamples> into);
    // Wait until every clip queued so far is decoded (tests, tools).
    void Finish();

private:
    struct Job {
        std::string path;
        std::shared_ptr<DecodedSamples> into;
        bool whole = false;
    };
    void Work();
    // Add a job and wake the worker.
    void Add(Job job);
    // The whole clip in the output format; empty if it cannot be decoded or, unless `whole`,
    // is long.
    std::vector<Uint8> Decode(const std::string& path, bool whole) const;

    Uint16 format;
    int channels;
    int rate;
    float streamSeconds;
    std::mutex mutex;
    std::condition_variable wake;
    std::condition_variable idle;
    std::deque<Job> jobs;
    bool working = false;
    bool stopping = false;
    std::thread worker;
};
