#pragma once

#include <cstdint>

#include "platform/engine/Object.h"

// What GetComponent<T> finds on an object, kept between frames and looked up again only once
// the object's behaviours have changed (or for another object): a behaviour that asks every
// frame pays for the search once.
template <class T>
class KeptComponent {
public:
    // The first live behaviour of kind T on the object, or nullptr.
    T* Get(const Object& object) {
        if (object.ComponentsRevision() != revision) {
            found = object.GetComponent<T>();
            revision = object.ComponentsRevision();
        }
        return found;
    }

private:
    // Revisions are never 0 and never shared by two objects.
    std::uint64_t revision = 0;
    T* found = nullptr;
};
