#include "platform/engine/Scene.h"

#include <algorithm>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Engine.h"

Scene::Scene(Engine& engine, std::string name) : engine(engine), name(std::move(name)) {}

Scene::~Scene() {
    // Every object, not only roots: a child of an object in another scene goes with this one.
    // By index, since destroy steps may create objects here.
    for (std::size_t i = 0; i < objects.size(); ++i) {
        if (!objects[i]->IsDestroyed()) {
            Destroy(objects[i].get());
        }
    }
    engine.PruneBehaviours();
}

Object* Scene::CreateObject(std::string objectName, Object* parent) {
    auto object = std::make_unique<Object>(this, std::move(objectName), engine.nextObjectId++);
    Object* raw = object.get();
    objects.push_back(std::move(object));
    if (parent) {
        raw->SetParent(parent);
        if (parent->IsDestroyed()) {
            // It would outlive its parent's memory: it goes with it, having never run.
            Destroy(raw);
        }
    }
    return raw;
}

void Scene::Destroy(Object* object) {
    if (!object || object->IsDestroyed()) {
        return;
    }
    // Marked first so that a destroy step that destroys its own object again does nothing.
    *object->token = false;
    object->destroyed = true;
    // Taken out whole: detaching each child from the list one by one is quadratic.
    std::vector<Object*> children;
    children.swap(object->children);
    for (Object* child : children) {
        child->GetScene()->Destroy(child);
    }
    // By index, since a destroy step may add behaviours to its object.
    for (std::size_t i = 0; i < object->components.size(); ++i) {
        if (Behaviour& c = *object->components[i]; !c.IsDestroyed()) {
            engine.DestroyBehaviour(c);
        }
    }
    object->SetParent(nullptr);
    // Collected by the scene that holds it, whichever scene was asked.
    object->GetScene()->NoteGarbage(*object);
}

void Scene::NoteGarbage(const Object& object) {
    hasGarbage = true;
    lowestGarbageId = std::min(lowestGarbageId, object.Id());
}

Object* Scene::FindByName(std::string_view objectName, bool includeInactive) const {
    for (const auto& object : objects) {
        if (object->name == objectName && Usable(*object, includeInactive)) {
            return object.get();
        }
    }
    return nullptr;
}

Object* Scene::FindWithTag(std::string_view objectTag) const {
    for (const auto& object : objects) {
        if (object->tag == objectTag && Usable(*object, false)) {
            return object.get();
        }
    }
    return nullptr;
}

std::vector<Object*> Scene::FindAllWithTag(std::string_view objectTag) const {
    std::vector<Object*> found;
    for (const auto& object : objects) {
        if (object->tag == objectTag && Usable(*object, false)) {
            found.push_back(object.get());
        }
    }
    return found;
}

[[gnu::hot]] void Scene::CollectGarbage() {
    if (!hasGarbage) {
        return;
    }
    hasGarbage = false;
    const auto from = std::lower_bound(
        objects.begin(), objects.end(), lowestGarbageId,
        [](const std::unique_ptr<Object>& o, std::uint64_t id) { return o->Id() < id; });
    lowestGarbageId = UINT64_MAX;
    // Destroyed objects go whole; only live ones that lost a behaviour need sorting out.
    for (auto it = from; it != objects.end(); ++it) {
        if ((*it)->hasRemovedComponents && !(*it)->IsDestroyed()) {
            (*it)->CollectRemovedComponents();
        }
    }
    objects.erase(std::remove_if(from, objects.end(),
                                 [](const std::unique_ptr<Object>& o) { return o->IsDestroyed(); }),
                  objects.end());
}

void Scene::MoveTo(Object* root, Scene& other) {
    std::vector<Object*> subtree{root};
    for (std::size_t i = 0; i < subtree.size(); ++i) {
        const auto& kids = subtree[i]->children;
        subtree.insert(subtree.end(), kids.begin(), kids.end());
    }
    for (Object* o : subtree) {
        auto it = std::find_if(objects.begin(), objects.end(),
                               [o](const std::unique_ptr<Object>& p) { return p.get() == o; });
        if (it == objects.end()) {
            continue;
        }
        o->scene = &other;
        if (o->IsDestroyed() || o->hasRemovedComponents) {
            other.NoteGarbage(*o);
        }
        other.objects.push_back(std::move(*it));
        objects.erase(it);
    }
    ++engine.drawOrderRevision;
    // Keep creation order in the receiving scene so lookups stay stable.
    std::stable_sort(other.objects.begin(), other.objects.end(),
                     [](const auto& a, const auto& b) { return a->Id() < b->Id(); });
}
