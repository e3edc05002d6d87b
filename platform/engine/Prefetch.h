#pragma once

// Ask for the memory at `address` to be brought into the cache ahead of its use, so that
// loads of things that lie apart in memory overlap instead of waiting one after another.
// Only a hint: it changes nothing that the program computes, and any address will do.
inline void Prefetch(const void* address) {
#if defined(__GNUC__) || defined(__clang__)
    __builtin_prefetch(address);
#else
    (void)address;
#endif
}
