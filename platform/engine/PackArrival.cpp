#include "platform/engine/PackArrival.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace PackArrival {

#ifdef __EMSCRIPTEN__

namespace {
// Once in, the pack stays in: the page is not asked again.
bool arrived = false;
}  // namespace

bool Pending() {
    if (!arrived) {
        arrived = EM_ASM_INT({ return Module["ludoPackPending"] ? 0 : 1; }) != 0;
    }
    return !arrived;
}

float Progress() {
    if (!Pending()) {
        return 1;
    }
    return static_cast<float>(EM_ASM_DOUBLE({ return Module["ludoPackProgress"] || 0; }));
}

#else

bool Pending() {
    return false;
}

float Progress() {
    return 1;
}

#endif

}  // namespace PackArrival
