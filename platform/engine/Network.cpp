/*
 * Lets a forced mode decide first and asks the system for its interfaces only in Auto.
 */
#include "platform/engine/Network.h"

#include <ifaddrs.h>
#include <net/if.h>

bool Network::IsReachable() const {
    switch (mode) {
        case NetworkMode::Online:
            return true;
        case NetworkMode::Offline:
            return false;
        case NetworkMode::Auto:
            break;
    }
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) {
        return false;
    }
    bool up = false;
    for (ifaddrs* i = list; i != nullptr && !up; i = i->ifa_next) {
        up = (i->ifa_flags & IFF_UP) && !(i->ifa_flags & IFF_LOOPBACK);
    }
    // getifaddrs allocated the list, so it is freed here once the flags have been read.
    freeifaddrs(list);
    return up;
}
