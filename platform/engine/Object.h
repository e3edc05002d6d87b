#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Handle.h"
#include "platform/engine/Math.h"

class ParticleEmitter;
class Scene;
class SpriteRenderer;
class Widget;

// A scene object: a name, a tag, an active flag, a transform, a parent, children and
// behaviours. Its scene owns it; others refer to it by pointer within the scene's life, or
// by Handle when they may outlive it. Interface widgets use the same transform in canvas
// units (reference 540 x 960, centre at 0,0, y up).
class Object {
public:
    Object(Scene* scene, std::string name, std::uint64_t id);
    ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    // The object's name, used by lookups and by the script's `tap NAME`.
    std::string name;
    // The tag that FindWithTag looks for ("pause", "rank", ...); empty for none.
    std::string tag;
    // Position relative to the parent (or the world/canvas for a root).
    Vec3 localPosition;
    // Scale relative to the parent.
    Vec3 localScale{1, 1, 1};

    // Position in the world (or canvas), through the parents' positions and scales.
    Vec3 Position() const;
    // Move the object so that its world position is p.
    void SetPosition(const Vec3& p);
    // Scale in the world: the product of the scales up the parent chain.
    Vec3 LossyScale() const;
    // Position() and LossyScale() together, in one walk up the parents (the same values).
    void Placement(Vec3* position, Vec3* scale) const;

    // The object's own active flag.
    bool ActiveSelf() const { return active; }
    // Active and every parent active: only such objects update, draw and take taps (kept up
    // to date as flags and parents change, not looked up the parents).
    bool ActiveInHierarchy() const { return activeInHierarchy; }
    // Show or hide the object and its children.
    void SetActive(bool value);

    // The parent, or nullptr for a root.
    Object* Parent() const { return parent; }
    // Re-parent (nullptr makes it a root). The local transform is kept as it is.
    void SetParent(Object* newParent);
    // The children in creation order.
    const std::vector<Object*>& Children() const { return children; }
    // Child i, or nullptr when there is none.
    Object* Child(std::size_t i) const { return i < children.size() ? children[i] : nullptr; }

    // Add a behaviour constructed with args; it awakes and starts before the next frame.
    template <class T, class... Args>
    T* AddComponent(Args&&... args) {
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = component.get();
        // A kind that keeps Behaviour's own empty step never needs visiting for it.
        constexpr bool updates = !std::is_same_v<decltype(&T::Update), void (Behaviour::*)()>;
        constexpr bool laysOut = !std::is_same_v<decltype(&T::LayOut), void (Behaviour::*)()>;
        // Renderers find what they draw by this, with no type check each frame.
        constexpr DrawKind drawn = std::is_base_of_v<Widget, T>            ? DrawKind::Widget
                                   : std::is_base_of_v<SpriteRenderer, T>  ? DrawKind::Sprite
                                   : std::is_base_of_v<ParticleEmitter, T> ? DrawKind::Particles
                                                                           : DrawKind::None;
        raw->drawKind = drawn;
        Attach(std::move(component), updates, laysOut);
        return raw;
    }
    // The first behaviour of kind T on this object, or nullptr.
    template <class T>
    T* GetComponent() const {
        for (const auto& c : components) {
            if (auto* t = dynamic_cast<T*>(c.get()); t && !IsRemoved(*c)) {
                return t;
            }
        }
        return nullptr;
    }
    // The first behaviour of kind T on this object or its descendants, depth first.
    template <class T>
    T* GetComponentInChildren() const {
        if (T* own = GetComponent<T>()) {
            return own;
        }
        for (Object* child : children) {
            if (T* found = child->GetComponentInChildren<T>()) {
                return found;
            }
        }
        return nullptr;
    }
    // Remove one behaviour (its destroy step runs at once).
    void RemoveComponent(Behaviour* component);
    // All behaviours, in the order they were added (removed ones included until collected).
    const std::vector<std::unique_ptr<Behaviour>>& Components() const { return components; }
    // Changes whenever a behaviour is added to the object or one of its behaviours is
    // destroyed: what GetComponent finds stays the same while it does not. Never the same
    // for two objects of a run, so it also tells an object apart from one made later at the
    // same address.
    std::uint64_t ComponentsRevision() const { return componentsRevision; }

    // The scene that owns the object.
    Scene* GetScene() const { return scene; }
    // A handle that reads as empty once the object is destroyed.
    Handle<Object> GetHandle() { return Handle<Object>(this, token); }
    // Whether Destroy has been called for the object or a parent.
    bool IsDestroyed() const { return destroyed; }
    // Creation number, unique for the engine's run; later objects have larger ids.
    std::uint64_t Id() const { return id; }

private:
    friend class Scene;
    friend class Engine;

    void Attach(std::unique_ptr<Behaviour> component, bool updates, bool laysOut);
    // Note that the object's set of live behaviours has changed.
    void ComponentsChanged();
    // Recompute the kept active-in-hierarchy answer of this object and its descendants.
    void RefreshActiveInHierarchy();
    static bool IsRemoved(const Behaviour& b);
    void CollectRemovedComponents();

    Scene* scene;
    std::uint64_t id;
    bool active = true;
    bool activeInHierarchy = true;
    // A behaviour was removed from the object while it lives: collect it between frames.
    bool hasRemovedComponents = false;
    // Destroyed, as the token says, read here without following it.
    bool destroyed = false;
    Object* parent = nullptr;
    std::vector<Object*> children;
    std::vector<std::unique_ptr<Behaviour>> components;
    LifeToken token = std::make_shared<bool>(true);
    std::uint64_t componentsRevision;
};
