#pragma once

#include <functional>

// What the match manager asks of the remote view counter at the end of the splash. The
// catalogue client serves it: it registers itself here when it starts and unregisters when
// it goes, so the match layer never includes the layer that talks to the back end.
class RemoteViewCounter {
public:
    virtual ~RemoteViewCounter() = default;

    // The live counter client, or nullptr when none is running (then no report is made).
    static RemoteViewCounter* Current() { return current; }
    // Make `counter` the live client; nullptr removes it.
    static void SetCurrent(RemoteViewCounter* counter) { current = counter; }

    // Add `number` views to the remote counter. `onComplete` runs after a successful write,
    // `onFail` when the counter document does not exist; both on the main thread.
    virtual void UploadViewCount(int number, std::function<void()> onComplete,
                                 std::function<void()> onFail) = 0;

private:
    static inline RemoteViewCounter* current = nullptr;
};
