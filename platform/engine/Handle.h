#pragma once

#include <memory>

// The life flag that an object or behaviour shares with every handle to it.
using LifeToken = std::shared_ptr<bool>;

// A reference that reads as empty once its object is destroyed. Anything that can outlive
// the object it points at (a delayed call, a tween, a manager kept across scenes) holds one.
template <class T>
class Handle {
public:
    Handle() = default;
    Handle(T* object, LifeToken token) : object(object), token(std::move(token)) {}

    // The object, or nullptr once it has been destroyed.
    T* Get() const { return token && *token ? object : nullptr; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    // Whether both handles refer to the same object (alive or not).
    bool operator==(const Handle& o) const { return object == o.object; }
    // Whether this handle refers to the given object and it is alive.
    bool Is(const T* other) const { return object == other && Get() != nullptr; }

    // A handle to a base or derived class of the same object.
    template <class U>
    Handle<U> As() const {
        return Handle<U>(static_cast<U*>(object), token);
    }

private:
    T* object = nullptr;
    LifeToken token;
};
