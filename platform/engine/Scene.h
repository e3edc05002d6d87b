#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Object.h"

class Engine;

// A loaded scene: it owns its objects, in creation order.
class Scene {
public:
    Scene(Engine& engine, std::string name);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    // The scene's name ("BoardScene", ...).
    const std::string& Name() const { return name; }
    // The engine the scene belongs to.
    Engine& GetEngine() const { return engine; }

    // A new, active object, a root or a child of parent (destroyed at once if parent is).
    Object* CreateObject(std::string objectName, Object* parent = nullptr);
    // Destroy an object and its children: their destroy steps run and every handle to them
    // reads empty at once; the memory goes between frames.
    void Destroy(Object* object);

    // The first object with this name (active ones only unless asked).
    Object* FindByName(std::string_view objectName, bool includeInactive = false) const;
    // The first active object with this tag.
    Object* FindWithTag(std::string_view objectTag) const;
    // Every active object with this tag, in creation order.
    std::vector<Object*> FindAllWithTag(std::string_view objectTag) const;
    // The first behaviour of kind T on an active object (or any object if asked).
    template <class T>
    T* FindComponent(bool includeInactive = false) const {
        for (const auto& object : objects) {
            if (Usable(*object, includeInactive)) {
                if (T* found = object->GetComponent<T>()) {
                    return found;
                }
            }
        }
        return nullptr;
    }
    // Every behaviour of kind T on active objects (or all objects if asked), creation order.
    template <class T>
    std::vector<T*> FindComponents(bool includeInactive = false) const {
        std::vector<T*> found;
        for (const auto& object : objects) {
            if (Usable(*object, includeInactive)) {
                for (const auto& c : object->Components()) {
                    if (auto* t = dynamic_cast<T*>(c.get()); t && !c->IsDestroyed()) {
                        found.push_back(t);
                    }
                }
            }
        }
        return found;
    }
    // Every object of the scene in creation order (destroyed ones until collected).
    const std::vector<std::unique_ptr<Object>>& Objects() const { return objects; }

private:
    friend class Engine;
    friend class Object;

    static bool Usable(const Object& object, bool includeInactive) {
        return !object.IsDestroyed() && (includeInactive || object.ActiveInHierarchy());
    }
    // Free the memory of destroyed objects.
    void CollectGarbage();
    // Something of this object (it, or a behaviour of it) is to be collected.
    void NoteGarbage(const Object& object);
    // Hand an object and its descendants to another scene.
    void MoveTo(Object* root, Scene& other);

    Engine& engine;
    std::string name;
    std::vector<std::unique_ptr<Object>> objects;
    bool hasGarbage = false;
    // The lowest id of an object noted since the last collection: objects are kept in id
    // order, so only those from there on are looked at.
    std::uint64_t lowestGarbageId = UINT64_MAX;
};
