/*
 * Keeps timed changes to objects as entries in two lists and moves them on once per Tick. Move,
 * Scale, Value and DelayedCall each fill an Entry and hand it to Add, which checks the target and
 * duration, stamps the start time and id, and returns a TweenRef carrying that id. Tick passes
 * live entries to Advance, which turns elapsed time into an eased share for Apply and then runs
 * the callbacks. Stopping an entry only sets its dead flag; the erasing waits until Tick has
 * finished its pass, so callbacks may kill or add entries while the list is being walked.
 */
#include "platform/tween/TweenSystem.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <string>
#include <utility>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Object.h"

namespace {
// Slack for float frame times adding up to just under a duration.
constexpr double timeSlack = 1e-6;

// Linear interpolation that lands exactly on both ends.
float Mix(float a, float b, float share) {
    if (share == 0) {
        return a;
    }
    // The formula alone can miss b through rounding: from 1e8 to 1, b - a rounds to -1e8 as a
    // float, and the sum would be 0 instead of 1.
    if (share == 1) {
        return b;
    }
    // The share is not clamped, so a value above 1 goes past the end: from 10 to 20 at 1.1 gives
    // 21.
    return a + (b - a) * share;
}

Vec3 Mix(const Vec3& a, const Vec3& b, float share) {
    return {Mix(a.x, b.x, share), Mix(a.y, b.y, share), Mix(a.z, b.z, share)};
}
}  // namespace

TweenSystem::TweenSystem(Engine& engine) : engine(engine) {
    entries.reserve(256);
    incoming.reserve(32);
}

TweenSystem::~TweenSystem() {
    *alive = false;
}

TweenRef TweenSystem::Move(Object* target, Vec3 to, float seconds) {
    Entry entry;
    entry.kind = Kind::Move;
    entry.duration = seconds;
    entry.to = to;
    // The start is read here, at creation, not at the first tick. A null target passes through to
    // Add, which logs and rejects it.
    if (target) {
        entry.from = target->Position();
    }
    return Add(std::move(entry), target);
}

TweenRef TweenSystem::Scale(Object* target, Vec3 to, float seconds) {
    Entry entry;
    entry.kind = Kind::Scale;
    entry.duration = seconds;
    entry.to = to;
    if (target) {
        entry.from = target->localScale;
    }
    return Add(std::move(entry), target);
}

TweenRef TweenSystem::Value(Object* target, float from, float to, float seconds,
                            std::function<void(float)> onValue) {
    Entry entry;
    entry.kind = Kind::Value;
    entry.duration = seconds;
    // A single number travels in the vectors; Apply reads back only their x.
    entry.from = Vec3::One(from);
    entry.to = Vec3::One(to);
    entry.onValue = std::move(onValue);
    return Add(std::move(entry), target);
}

TweenRef TweenSystem::DelayedCall(Object* target, float seconds, std::function<void()> call) {
    Entry entry;
    entry.kind = Kind::Call;
    entry.duration = seconds;
    entry.onComplete = std::move(call);
    return Add(std::move(entry), target);
}

TweenRef TweenSystem::Add(Entry entry, Object* target) {
    const std::string what = entry.kind == Kind::Call ? "Delayed call" : "Tween";
    if (!target || target->IsDestroyed()) {
        Log::Error(what + (target ? " ignored: its target object is already destroyed"
                                  : " ignored: it has no target object"));
        return {};
    }
    // NaN, infinite and negative durations become 0. Advance divides by the duration, but leaves
    // earlier both for delayed calls and for tweens applied at once, so a 0 set here does not
    // reach that division.
    if (!std::isfinite(entry.duration) || entry.duration < 0) {
        Log::Error(what + " on \"" + target->name + "\" has an invalid duration; it runs as 0 s");
        entry.duration = 0;
    }
    entry.target = target->GetHandle();
    entry.address = target;
    // The start must come from the same clock that Advance reads through Now, or the elapsed time
    // would mix scaled and unscaled time.
    entry.startTime = Now(entry);
    if (entry.duration == 0 && entry.kind != Kind::Call) {
        // Zero-length tweens apply before the caller goes on; only completion waits a tick.
        entry.appliedAtOnce = true;
        ApplyAtOnce(entry);
    }
    // Numbered after the apply, whose callback may add tweens: lists stay in id order.
    entry.id = nextId++;
    // Copied out because the entry is moved into a list on the next line.
    const std::uint64_t id = entry.id;
    (ticking ? incoming : entries).push_back(std::move(entry));
    return TweenRef(Handle<TweenSystem>(this, alive), id);
}

[[gnu::hot]] void TweenSystem::Tick(Engine&) {
    ticking = true;
    // Callbacks add to `incoming`, never to `entries`, so references here stay valid.
    for (Entry& entry : entries) {
        // A callback earlier in this pass may have killed this entry; it is then skipped at once.
        if (!entry.dead) {
            Advance(entry);
        }
    }
    ticking = false;
    std::erase_if(entries, [](const Entry& e) { return e.dead; });
    // Ids given out during the pass are higher than those already in the list, so appending keeps
    // the id order that Find relies on. An entry killed while still waiting is moved over too, and
    // erased by the next Tick.
    if (!incoming.empty()) {
        entries.insert(entries.end(), std::make_move_iterator(incoming.begin()),
                       std::make_move_iterator(incoming.end()));
        incoming.clear();
    }
}

double TweenSystem::Now(const Entry& entry) const {
    const Time& time = engine.GetTime();
    return entry.ignoreTimeScale ? time.unscaledTime : time.time;
}

[[gnu::hot]] void TweenSystem::Advance(Entry& entry) {
    Object* object = entry.target.Get();
    // With the target gone the entry ends silently: neither its update nor its completion callback
    // runs.
    if (!object) {
        entry.dead = true;
        return;
    }
    if (entry.appliedAtOnce) {
        // Marked dead before the callback, so that ActiveCount, IsTweening or Kill called from
        // inside it no longer count this entry.
        entry.dead = true;
        if (entry.onComplete) {
            entry.onComplete();
        }
        return;
    }
    const double elapsed = Now(entry) - entry.startTime;
    if (entry.kind == Kind::Call) {
        // With a duration of 0.2 s, an elapsed time of 0.1999995 s already counts as done. A delay
        // of 0 s fires on the first tick that reaches it.
        if (elapsed >= entry.duration - timeSlack) {
            entry.dead = true;
            if (entry.onComplete) {
                entry.onComplete();
            }
        }
        return;
    }
    const double duration = entry.duration;
    const bool endless = entry.loops < 0;
    // A negative loop count never finishes; 0 is raised to 1 and plays one leg.
    const int legs = std::max(entry.loops, 1);
    const bool finished = !endless && elapsed >= legs * duration - timeSlack;
    // These defaults describe a finished tween: the end of its last leg, however far the frame
    // overshot it.
    long long leg = legs - 1;
    double progress = 1;
    if (!finished) {
        // With a duration of 2 s and 5 s elapsed, the leg is 2 (the third) and the progress (5 -
        // 4) / 2 = 0.5. The clamp catches rounding at the edges of a leg.
        leg = static_cast<long long>(std::floor(elapsed / duration));
        progress = std::clamp((elapsed - static_cast<double>(leg) * duration) / duration, 0.0, 1.0);
    }
    // Odd legs run backwards. The flip comes before the easing, so the way back retraces the same
    // curve, and a tween of two legs finishes at its start value.
    if (entry.loopType == LoopType::PingPong && leg % 2 == 1) {
        progress = 1 - progress;
    }
    Apply(entry, *object, EaseValue(entry.ease, static_cast<float>(progress)));
    // The value callback may have destroyed the target.
    if (entry.onUpdate && !entry.dead && entry.target) {
        // Held aside while it runs, so that it may replace itself without freeing its closure.
        const std::uint32_t serial = entry.updateSerial;
        std::function<void()> running = std::move(entry.onUpdate);
        running();
        if (entry.updateSerial == serial) {
            entry.onUpdate = std::move(running);
        }
    }
    // Checked again because the value or update callback may have killed this entry, in which case
    // completion must not run. If one destroyed the target instead, the entry ends without its
    // completion call.
    if (finished && !entry.dead) {
        entry.dead = true;
        if (entry.onComplete && entry.target) {
            entry.onComplete();
        }
    }
}

void TweenSystem::Apply(Entry& entry, Object& object, float share) {
    switch (entry.kind) {
        case Kind::Move:
            object.SetPosition(Mix(entry.from, entry.to, share));
            break;
        case Kind::Scale:
            object.localScale = Mix(entry.from, entry.to, share);
            break;
        case Kind::Value:
            if (entry.onValue) {
                entry.onValue(Mix(entry.from.x, entry.to.x, share));
            }
            break;
        case Kind::Call:
            break;
    }
}

void TweenSystem::ApplyAtOnce(Entry& entry) {
    if (Object* object = entry.target.Get()) {
        Apply(entry, *object, EaseValue(entry.ease, 1));
    }
}

// Compares addresses without following the pointer, and covers entries added during the current
// pass as well. The entries stay in their lists, flagged, and their completion callbacks do not
// run.
int TweenSystem::Kill(const Object* target) {
    int stopped = 0;
    for (auto* list : {&entries, &incoming}) {
        for (Entry& entry : *list) {
            if (!entry.dead && entry.address == target) {
                entry.dead = true;
                ++stopped;
            }
        }
    }
    return stopped;
}

void TweenSystem::KillAll() {
    for (auto* list : {&entries, &incoming}) {
        for (Entry& entry : *list) {
            entry.dead = true;
        }
    }
}

std::size_t TweenSystem::ActiveCount() const {
    std::size_t count = 0;
    for (const auto* list : {&entries, &incoming}) {
        // An entry whose target was destroyed stays in the list until a Tick notices it, so the
        // handle is tested here too.
        count += std::count_if(list->begin(), list->end(),
                               [](const Entry& e) { return !e.dead && e.target; });
    }
    return count;
}

bool TweenSystem::IsTweening(const Object* target) const {
    for (const auto* list : {&entries, &incoming}) {
        for (const Entry& entry : *list) {
            if (!entry.dead && entry.address == target && entry.target) {
                return true;
            }
        }
    }
    return false;
}

// The targets must be in ascending order, since the binary search gives wrong answers otherwise.
// An empty list gives false.
[[gnu::hot]] bool TweenSystem::IsTweeningAny(
    const std::vector<const Object*>& sortedTargets) const {
    for (const auto* list : {&entries, &incoming}) {
        for (const Entry& entry : *list) {
            // The address first: it needs no look through the target's handle.
            if (std::binary_search(sortedTargets.begin(), sortedTargets.end(), entry.address) &&
                !entry.dead && entry.target) {
                return true;
            }
        }
    }
    return false;
}

// Ids grow with creation and both lists keep creation order, so a binary search finds them.
TweenSystem::Entry* TweenSystem::Find(std::uint64_t id) {
    return const_cast<Entry*>(std::as_const(*this).Find(id));
}

// The pointer holds only until the lists next change, through Add or Tick, so use it at once and
// keep the id instead.
const TweenSystem::Entry* TweenSystem::Find(std::uint64_t id) const {
    for (const auto* list : {&entries, &incoming}) {
        auto it = std::lower_bound(list->begin(), list->end(), id,
                                   [](const Entry& e, std::uint64_t v) { return e.id < v; });
        if (it != list->end() && it->id == id) {
            // A dead entry that is not yet erased counts as not found.
            return it->dead ? nullptr : &*it;
        }
    }
    return nullptr;
}
