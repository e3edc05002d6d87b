#pragma once

#include <sodium.h>

namespace room {

// Initialise libsodium once (safe from any thread); aborts when the system gives no secure
// randomness, as nothing of a room can be trusted then.
void EnsureSodium();

}  // namespace room
