/*
 * Works out world placement by recursion up the parents, and keeps each object's active state and
 * behaviour list in step with the tree. A changed flag or parent goes through
 * RefreshActiveInHierarchy, which pushes the new answer down to behaviours and children, so that
 * reading it needs no walk. Attach hands a new behaviour to the engine; a removed one stays in the
 * list, noted as garbage, until CollectRemovedComponents frees it.
 */
#include "platform/engine/Object.h"

#include <algorithm>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Scene.h"

namespace {
// The last components revision handed out, shared by all objects (the main thread's alone).
std::uint64_t lastComponentsRevision = 0;
}  // namespace

Object::Object(Scene* scene, std::string name, std::uint64_t id)
    : name(std::move(name)), scene(scene), id(id), componentsRevision(++lastComponentsRevision) {}

Object::~Object() {
    *token = false;
}

[[gnu::hot]] Vec3 Object::Position() const {
    if (!parent) {
        return localPosition;
    }
    return parent->Position() + localPosition.Scaled(parent->LossyScale());
}

// Inverts Position axis by axis: with the parent at 10 and scale 2, a target of 16 gives a local
// 3. Where the parent's scale is 0 no local value can move the object, so 0 is stored instead of
// dividing by zero.
void Object::SetPosition(const Vec3& p) {
    if (!parent) {
        localPosition = p;
        return;
    }
    const Vec3 origin = parent->Position();
    const Vec3 scale = parent->LossyScale();
    auto divide = [](float v, float s) { return s == 0 ? 0 : v / s; };
    localPosition = {divide(p.x - origin.x, scale.x), divide(p.y - origin.y, scale.y),
                     divide(p.z - origin.z, scale.z)};
}

[[gnu::hot]] Vec3 Object::LossyScale() const {
    return parent ? parent->LossyScale().Scaled(localScale) : localScale;
}

// Position asks for LossyScale anew at each parented level, so its cost grows with the square of
// the depth; here one recursion carries both values.
[[gnu::hot]] void Object::Placement(Vec3* position, Vec3* scale) const {
    if (!parent) {
        *position = localPosition;
        *scale = localScale;
        return;
    }
    Vec3 parentPosition;
    Vec3 parentScale;
    parent->Placement(&parentPosition, &parentScale);
    *position = parentPosition + localPosition.Scaled(parentScale);
    *scale = parentScale.Scaled(localScale);
}

void Object::RefreshActiveInHierarchy() {
    const bool now = active && (!parent || parent->activeInHierarchy);
    // Descendants depend on this object only through the kept answer, so if it stays the same the
    // walk can end here.
    if (now == activeInHierarchy) {
        return;
    }
    activeInHierarchy = now;
    for (auto& c : components) {
        c->ownerActive = now;
    }
    for (Object* child : children) {
        child->RefreshActiveInHierarchy();
    }
}

[[gnu::hot]] void Object::SetActive(bool value) {
    if (active == value) {
        return;
    }
    active = value;
    RefreshActiveInHierarchy();
    if (value && ActiveInHierarchy() && !IsDestroyed()) {
        // Behaviours that could not awake while hidden do so before the next frame.
        std::vector<Object*> stack{this};
        while (!stack.empty()) {
            Object* o = stack.back();
            stack.pop_back();
            // A child whose own flag is off stays hidden with its whole branch, so nothing below
            // it is queued.
            if (!o->active) {
                continue;
            }
            for (auto& c : o->components) {
                if (!c->started && !c->IsDestroyed()) {
                    scene->GetEngine().QueueStart(c.get());
                }
            }
            stack.insert(stack.end(), o->children.begin(), o->children.end());
        }
    }
}

void Object::SetParent(Object* newParent) {
    if (newParent == parent || newParent == this) {
        return;
    }
    if (parent) {
        auto& siblings = parent->children;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    }
    parent = newParent;
    if (parent) {
        parent->children.push_back(this);
    }
    ++scene->GetEngine().drawOrderRevision;
    RefreshActiveInHierarchy();
}

void Object::Attach(std::unique_ptr<Behaviour> component, bool updates, bool laysOut) {
    component->owner = this;
    component->engine = &scene->GetEngine();
    // Copied now because RefreshActiveInHierarchy passes on changes only, and none may come.
    component->ownerActive = activeInHierarchy;
    Behaviour* raw = component.get();
    components.push_back(std::move(component));
    ComponentsChanged();
    if (IsDestroyed()) {
        // Its object's memory goes between frames: it never runs, and goes with it.
        *raw->token = false;
        raw->destroyed = true;
        hasRemovedComponents = true;
        scene->NoteGarbage(*this);
        return;
    }
    scene->GetEngine().RegisterBehaviour(raw, updates, laysOut);
}

void Object::ComponentsChanged() {
    // The shared counter gives a number no object has had: if two new objects get 1 and 2, a
    // behaviour then added to the first makes it 3.
    componentsRevision = ++lastComponentsRevision;
}

bool Object::IsRemoved(const Behaviour& b) {
    return b.IsDestroyed();
}

void Object::RemoveComponent(Behaviour* component) {
    for (auto& c : components) {
        if (c.get() == component && !c->IsDestroyed()) {
            scene->GetEngine().DestroyBehaviour(*c);
            hasRemovedComponents = true;
            scene->NoteGarbage(*this);
        }
    }
}

void Object::CollectRemovedComponents() {
    hasRemovedComponents = false;
    std::erase_if(components, [](const std::unique_ptr<Behaviour>& c) { return c->IsDestroyed(); });
}
