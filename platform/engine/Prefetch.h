#pragma once

#include <algorithm>
#include <cstddef>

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

// Prefetch an object's memory, at most its first four cache lines.
template <class T>
void PrefetchObject(const T* object) {
    constexpr std::size_t line = 64;
    const auto* bytes = reinterpret_cast<const char*>(object);
    for (std::size_t at = 0; at < std::min<std::size_t>(sizeof(T), 4 * line); at += line) {
        Prefetch(bytes + at);
    }
    if constexpr (sizeof(T) % line != 0 && sizeof(T) < 4 * line) {
        Prefetch(bytes + sizeof(T) - 1);
    }
}
