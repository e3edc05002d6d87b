#include "platform/engine/render/DrawList.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <string_view>

#include "platform/engine/Engine.h"
#include "platform/engine/Object.h"
#include "platform/engine/ParticleEmitter.h"
#include "platform/engine/SpriteRenderer.h"
#include "platform/engine/ui/ButtonWidget.h"
#include "platform/engine/ui/ImageWidget.h"
#include "platform/engine/ui/RawImageWidget.h"
#include "platform/engine/ui/SliderWidget.h"
#include "platform/engine/ui/SwitchWidget.h"
#include "platform/engine/ui/TextLabel.h"

namespace {

void Gather(const Object& object, std::vector<DrawList::WorldItem>& world,
            std::vector<const Widget*>& widgets) {
    if (!object.ActiveSelf() || object.IsDestroyed()) {
        return;
    }
    for (const auto& c : object.Components()) {
        if (!c->enabled || c->IsDestroyed()) {
            continue;
        }
        if (auto* w = dynamic_cast<const Widget*>(c.get())) {
            widgets.push_back(w);
        } else if (auto* s = dynamic_cast<const SpriteRenderer*>(c.get())) {
            if (s->sprite) {
                world.push_back({s->sortingOrder, object.Id(), s, nullptr});
            }
        } else if (auto* p = dynamic_cast<const ParticleEmitter*>(c.get())) {
            world.push_back({p->effect.sortingOrder, object.Id(), nullptr, p});
        }
    }
    for (const Object* child : object.Children()) {
        Gather(*child, world, widgets);
    }
}

// FNV-1a over the bytes of values.
class Digest {
public:
    template <class T>
    void Add(const T& value) {
        unsigned char bytes[sizeof(T)];
        std::memcpy(bytes, &value, sizeof(T));
        AddBytes(bytes, sizeof(T));
    }
    void Add(std::string_view text) {
        Add(text.size());
        AddBytes(reinterpret_cast<const unsigned char*>(text.data()), text.size());
    }
    void Add(const Vec3& v) {
        Add(v.x);
        Add(v.y);
        Add(v.z);
    }
    void Add(const Vec2& v) {
        Add(v.x);
        Add(v.y);
    }
    void Add(const Color& c) {
        Add(c.r);
        Add(c.g);
        Add(c.b);
        Add(c.a);
    }
    void Add(const SpritePtr& sprite) {
        Add(static_cast<const void*>(sprite.get()));
        if (sprite) {
            Add(sprite->texture);
            Add(sprite->pivot);
            Add(sprite->pixelsPerUnit);
        }
    }
    void Add(const TexturePtr& texture) {
        Add(static_cast<const void*>(texture.get()));
        if (texture) {
            Add(texture->Revision());
        }
    }
    std::uint64_t Value() const { return hash; }

private:
    void AddBytes(const unsigned char* bytes, std::size_t count) {
        for (std::size_t i = 0; i < count; ++i) {
            hash = (hash ^ bytes[i]) * 0x100000001b3ull;
        }
    }
    std::uint64_t hash = 0xcbf29ce484222325ull;
};

void AddWidget(Digest& d, const Widget& w) {
    d.Add(w.Owner()->Position());
    d.Add(w.Owner()->LossyScale());
    d.Add(w.size);
    d.Add(w.color);
    d.Add(w.displayAlpha);
    if (auto* button = dynamic_cast<const ButtonWidget*>(&w)) {
        d.Add(button->interactable);
    }
    if (auto* image = dynamic_cast<const ImageWidget*>(&w)) {
        d.Add(image->sprite);
        d.Add(image->fill);
        d.Add(image->preserveAspect);
        d.Add(image->sliceBorder);
    } else if (auto* raw = dynamic_cast<const RawImageWidget*>(&w)) {
        d.Add(raw->texture);
        d.Add(raw->preserveAspect);
    } else if (auto* label = dynamic_cast<const TextLabel*>(&w)) {
        d.Add(std::string_view(label->text));
        d.Add(label->fontSize);
        d.Add(label->bold);
        d.Add(label->align);
        d.Add(label->outline);
    } else if (auto* slider = dynamic_cast<const SliderWidget*>(&w)) {
        d.Add(slider->track);
        d.Add(slider->fillSprite);
        d.Add(slider->knob);
        d.Add(slider->Value());
    } else if (auto* toggle = dynamic_cast<const SwitchWidget*>(&w)) {
        d.Add(toggle->onSprite);
        d.Add(toggle->offSprite);
        d.Add(toggle->IsOn());
    }
}

}  // namespace

void DrawList::Collect(Engine& engine) {
    world.clear();
    widgets.clear();
    for (Scene* scene : {&engine.ActiveScene(), &engine.PersistentScene()}) {
        for (const auto& object : scene->Objects()) {
            if (!object->Parent()) {
                Gather(*object, world, widgets);
            }
        }
    }
    std::stable_sort(world.begin(), world.end(), [](const WorldItem& a, const WorldItem& b) {
        return a.sortingOrder != b.sortingOrder ? a.sortingOrder < b.sortingOrder
                                                : a.objectId < b.objectId;
    });
}

std::uint64_t DrawList::Signature(Engine& engine) const {
    Digest view;
    const Camera& camera = engine.MainCamera();
    view.Add(camera.ScreenWidth());
    view.Add(camera.ScreenHeight());
    view.Add(camera.position);
    view.Add(camera.orthographicSize);
    view.Add(camera.background);
    viewDigest = view.Value();
    entryDigests.clear();
    Digest d = view;
    for (const WorldItem& item : world) {
        Digest entry;
        entry.Add(item.objectId);
        entry.Add(item.sortingOrder);
        if (item.sprite) {
            entry.Add(item.sprite->Owner()->Position());
            entry.Add(item.sprite->Owner()->LossyScale());
            entry.Add(item.sprite->sprite);
            entry.Add(item.sprite->color);
        } else {
            const auto& particles = item.particles->Particles();
            entry.Add(particles.size());
            for (const auto& p : particles) {
                entry.Add(p.position);
                entry.Add(p.age);
            }
            entry.Add(item.particles->effect.sprite);
        }
        entryDigests.push_back(entry.Value());
        d.Add(entry.Value());
    }
    for (const Widget* w : widgets) {
        Digest entry;
        entry.Add(w->Owner()->Id());
        AddWidget(entry, *w);
        entryDigests.push_back(entry.Value());
        d.Add(entry.Value());
    }
    return d.Value();
}

const void* DrawList::EntryKey(std::size_t i) const {
    if (i < world.size()) {
        return world[i].sprite ? static_cast<const void*>(world[i].sprite)
                               : static_cast<const void*>(world[i].particles);
    }
    return widgets[i - world.size()];
}
