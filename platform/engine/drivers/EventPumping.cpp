/*
 * Spaces out connection reads using two remembered times.
 */
#include "platform/engine/drivers/EventPumping.h"

bool EventPumping::Due(double now, bool input) {
    if (input) {
        lastInput = now;
    }
    // Initial minus infinity makes the first call due.
    const bool due = now - lastInput < quietSeconds || now - lastRead >= quietSeconds;
    if (due) {
        lastRead = now;
    }
    return due;
}
