#pragma once

#include <functional>
#include <string>

// One device's views for the remote counter. With a device id the report can be repeated
// (after an answer that was lost) without counting a view twice: the counter keeps, per
// device, the total of views reported, and adds only what a report brings beyond it.
struct ViewReport {
    // Views counted on the device and not known to have been reported.
    int number = 0;
    // The device's own id; empty for a plain addition of `number`.
    std::string device;
    // Every view the device has counted (with a device id).
    int total = 0;
};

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

    // Add a device's views to the remote counter. `onComplete` runs once the counter holds
    // them (written now, or by an earlier report), `onFail` when the counter document does
    // not exist; both on the main thread.
    virtual void UploadViewReport(const ViewReport& report, std::function<void()> onComplete,
                                  std::function<void()> onFail) = 0;

private:
    static inline RemoteViewCounter* current = nullptr;
};
