#include "platform/engine/PackArrival.h"

#include <set>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace PackArrival {

namespace {
// A stream stood in for (Expect), how far it is, the parts of it that are in and how many
// have come.
bool expected = false;
float expectedProgress = 0;
std::set<std::string> expectedIn;
int expectedArrivals = 0;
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

bool Pending(const std::string& part) {
    if (expected) {
        return !expectedIn.contains(part);
    }
#ifdef __EMSCRIPTEN__
    if (!Pending()) {
        return false;
    }
    return EM_ASM_INT({ return (Module["ludoPartsIn"] || []).indexOf(UTF8ToString($0)) < 0; },
                      part.c_str()) != 0;
#else
    (void)part;
    return false;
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

int Arrivals() {
#ifdef __EMSCRIPTEN__
    return expectedArrivals + EM_ASM_INT({ return (Module["ludoPartsIn"] || []).length; });
#else
    return expectedArrivals;
#endif
}

void Expect(float progress) {
    expected = true;
    expectedProgress = progress;
    expectedIn.clear();
}

void Arrive(const std::string& part) {
    if (expected && expectedIn.insert(part).second) {
        ++expectedArrivals;
    }
}

void Arrive() {
    if (expected) {
        ++expectedArrivals;
    }
    expected = false;
    expectedIn.clear();
}

}  // namespace PackArrival
