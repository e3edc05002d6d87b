/*
 * Runs sodium_init behind a function-local static, so later calls only recheck its result.
 */
#include "match/room/Sodium.h"

#include <cstdlib>

namespace room {

void EnsureSodium() {
    static const bool ready = sodium_init() >= 0;
    if (!ready) {
        std::abort();
    }
}

}  // namespace room
