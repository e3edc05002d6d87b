/*
 * Hands every caller one mutex, built thread-safely on first use.
 */
#include "platform/engine/SdlSubsystems.h"

std::mutex& SdlSubsystemLock() {
    static std::mutex lock;
    return lock;
}
