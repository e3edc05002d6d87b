/*
 * Keeps requests in the order they came, each stamped with the clock's reading, and works out
 * lateness from that stamp whenever asked. A request whose clip has run out stays in the list,
 * merely uncounted, until Remove or TakeAll. Nothing here locks, so calls from several threads
 * need guarding outside.
 */
#include "platform/engine/audio/SoundsBeforeOpen.h"

#include <algorithm>
#include <chrono>
#include <utility>

#include "platform/engine/audio/AudioClip.h"

namespace {

double SteadySeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

}  // namespace

SoundsBeforeOpen::SoundsBeforeOpen(Clock clock)
    : clock(clock ? std::move(clock) : Clock(SteadySeconds)) {}

void SoundsBeforeOpen::SetClock(Clock seconds) {
    // Stamps already taken stay as they are, so both clocks must share a zero point if requests
    // are waiting.
    clock = seconds ? std::move(seconds) : Clock(SteadySeconds);
}

void SoundsBeforeOpen::Add(std::uint64_t serial, const AudioClip& clip, bool loop, float volume) {
    requests.push_back({serial, &clip, loop, volume, clock()});
}

SoundsBeforeOpen::Request* SoundsBeforeOpen::Find(std::uint64_t serial) {
    // The pointer holds only until the list next changes.
    return const_cast<Request*>(std::as_const(*this).Find(serial));
}

const SoundsBeforeOpen::Request* SoundsBeforeOpen::Find(std::uint64_t serial) const {
    auto found = std::find_if(requests.begin(), requests.end(),
                              [serial](const Request& r) { return r.serial == serial; });
    return found == requests.end() ? nullptr : &*found;
}

void SoundsBeforeOpen::Remove(std::uint64_t serial) {
    std::erase_if(requests, [serial](const Request& r) { return r.serial == serial; });
}

bool SoundsBeforeOpen::Sounding(const Request& request) const {
    // A 2 s clip asked for 1.5 s ago still counts; at exactly 2 s it no longer does.
    return request.loop || Late(request) < request.clip->Length();
}

int SoundsBeforeOpen::SoundingCount() const {
    return static_cast<int>(std::count_if(requests.begin(), requests.end(),
                                          [this](const Request& r) { return Sounding(r); }));
}

double SoundsBeforeOpen::Late(const Request& request) const {
    return clock() - request.askedAt;
}

std::vector<SoundsBeforeOpen::Request> SoundsBeforeOpen::TakeAll() {
    return std::exchange(requests, {});
}
