#include "platform/engine/Network.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#else
#include <ifaddrs.h>
#include <net/if.h>
#endif

bool Network::IsReachable() const {
    switch (mode) {
        case NetworkMode::Online:
            return true;
        case NetworkMode::Offline:
            return false;
        case NetworkMode::Auto:
            break;
    }
#ifdef __EMSCRIPTEN__
    // The browser has no interfaces to look at; it says whether it has a network at all.
    return EM_ASM_INT({ return navigator.onLine ? 1 : 0; }) != 0;
#else
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) {
        return false;
    }
    bool up = false;
    for (ifaddrs* i = list; i != nullptr && !up; i = i->ifa_next) {
        up = (i->ifa_flags & IFF_UP) && !(i->ifa_flags & IFF_LOOPBACK);
    }
    freeifaddrs(list);
    return up;
#endif
}
