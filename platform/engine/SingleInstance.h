#pragma once

#include "platform/engine/Behaviour.h"
#include "platform/engine/Handle.h"
#include "platform/engine/Object.h"
#include "platform/engine/Scene.h"

// The single-instance rule of the managers: the first live T becomes the instance, and a
// later copy that arrives while it lives removes itself at once. Usage in Awake:
//   if (!SingleInstance<GameManger>::Claim(this, instance)) return;
template <class T>
class SingleInstance {
public:
    // What a later copy removes: its whole object, or only its own behaviour.
    enum class Removal { Object, Behaviour };

    // Make self the instance unless another live one exists; otherwise remove self and
    // return false.
    static bool Claim(T* self, Handle<T>& instance, Removal removal = Removal::Object);
};

template <class T>
bool SingleInstance<T>::Claim(T* self, Handle<T>& instance, Removal removal) {
    if (T* live = instance.Get(); live && live != self) {
        Object* owner = self->Owner();
        if (removal == Removal::Object) {
            owner->GetScene()->Destroy(owner);
        } else {
            owner->RemoveComponent(self);
        }
        return false;
    }
    instance = self->template HandleAs<T>();
    return true;
}
