#pragma once

#include <cstdint>
#include <functional>
#include <vector>

class AudioClip;

// Sounds asked for while the output is still opening. Each is kept with the moment it was
// asked for and counts as sounding for as long as it would have; once the output is open it
// starts from where it would be by then, so nothing asked for early is lost or out of step.
class SoundsBeforeOpen {
public:
    // Seconds on a steady clock.
    using Clock = std::function<double()>;
    struct Request {
        std::uint64_t serial = 0;
        // Kept alive by the device, which holds every clip it loaded.
        const AudioClip* clip = nullptr;
        bool loop = false;
        float volume = 1;
        double askedAt = 0;
    };

    // Real time, unless a clock is given (tests).
    explicit SoundsBeforeOpen(Clock clock = {});

    void Add(std::uint64_t serial, const AudioClip& clip, bool loop, float volume);
    // The request with this serial, or nullptr (stopped, started or never asked for).
    Request* Find(std::uint64_t serial);
    const Request* Find(std::uint64_t serial) const;
    void Remove(std::uint64_t serial);
    // Whether it would still be sounding now.
    bool Sounding(const Request& request) const;
    // How many would still be sounding now.
    int SoundingCount() const;
    // Seconds since it was asked for.
    double Late(const Request& request) const;
    // Every request, in the order asked, leaving none.
    std::vector<Request> TakeAll();
    // Time requests by this clock from now on (real time if empty).
    void SetClock(Clock seconds);

private:
    Clock clock;
    std::vector<Request> requests;
};
