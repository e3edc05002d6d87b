#include "platform/engine/PackArrival.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace PackArrival {

namespace {
// A stream stood in for (Expect), and how far it is.
bool expected = false;
float expectedProgress = 0;
#ifdef __EMSCRIPTEN__
// Once in, the page's stream stays in: the page is not asked again.
bool arrived = false;
#endif
}  // namespace

bool Pending() {
#ifdef __EMSCRIPTEN__
    if (!arrived) {
        arrived = EM_ASM_INT({ return Module["ludoPackPending"] ? 0 : 1; }) != 0;
    }
    return expected || !arrived;
#else
    return expected;
#endif
}

float Progress() {
    if (expected) {
        return expectedProgress;
    }
    if (!Pending()) {
        return 1;
    }
#ifdef __EMSCRIPTEN__
    return static_cast<float>(EM_ASM_DOUBLE({ return Module["ludoPackProgress"] || 0; }));
#else
    return 1;
#endif
}

void Expect(float progress) {
    expected = true;
    expectedProgress = progress;
}

void Arrive() {
    expected = false;
}

}  // namespace PackArrival
