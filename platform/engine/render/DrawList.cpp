/*
 * Turns the engine's scenes into an ordered list of what to draw and takes digests of it, so that
 * frames can be compared without drawing them. Gather walks both scenes for drawable components
 * when the engine or its draw order revision changes; Collect then picks those that show and sorts
 * the world items. Signature hashes the camera and each collected entry and has to run after
 * Collect, because EntryDigest and EntryKey index the same sequence: world items first, then
 * widgets.
 */
#include "platform/engine/render/DrawList.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <string_view>

#include "platform/engine/Engine.h"
#include "platform/engine/Object.h"
#include "platform/engine/ParticleEmitter.h"
#include "platform/engine/Scene.h"
#include "platform/engine/SpriteRenderer.h"
#include "platform/engine/ui/ButtonWidget.h"
#include "platform/engine/ui/ImageWidget.h"
#include "platform/engine/ui/RawImageWidget.h"
#include "platform/engine/ui/SliderWidget.h"
#include "platform/engine/ui/SwitchWidget.h"
#include "platform/engine/ui/TextLabel.h"

namespace {

// FNV-1a over values, a whole value (up to eight bytes) at a step. Each step is one-to-one
// in the digest so far, so two lists that differ in one value always differ in digest.
class Digest {
public:
    // The word starts at zero so that bytes a smaller type leaves unset do not vary. Floats count
    // by their bits, so 0.0 and -0.0 differ.
    template <class T>
    void Add(const T& value) {
        static_assert(sizeof(T) <= sizeof(std::uint64_t));
        std::uint64_t word = 0;
        std::memcpy(&word, &value, sizeof(T));
        Mix(word);
    }
    void Add(std::string_view text) {
        // The length goes first because the last step is padded with zeros: ten characters give
        // the word 10, one full word, then two characters and six zero bytes. Without it a text
        // ending in zero bytes could match a shorter one.
        Add(text.size());
        for (std::size_t at = 0; at < text.size(); at += sizeof(std::uint64_t)) {
            std::uint64_t word = 0;
            std::memcpy(&word, text.data() + at, std::min(sizeof(word), text.size() - at));
            Mix(word);
        }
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
    // The address alone would miss a sprite edited in place, so its fields are hashed too; a null
    // sprite adds just the null address.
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
    // The multiplier is odd, so modulo 2^64 both the xor and the multiplication can be undone: two
    // different states stay different after taking the same word.
    void Mix(std::uint64_t word) { hash = (hash ^ word) * 0x100000001b3ull; }
    std::uint64_t hash = 0xcbf29ce484222325ull;
};

using Look = DrawList::Look;

template <class T>
bool Is(const Behaviour& c) {
    return dynamic_cast<const T*>(&c) != nullptr;
}

// Called from Gather, so the dynamic casts are paid for once per gathering, not each frame. A type
// derived from another in this chain has to be tested before it.
Look LookOf(const Behaviour& c) {
    if (c.Drawn() != DrawKind::Widget) {
        return Look::Plain;
    }
    // A button is an image too: its own kind first.
    return Is<ButtonWidget>(c)     ? Look::Button
           : Is<ImageWidget>(c)    ? Look::Image
           : Is<RawImageWidget>(c) ? Look::RawImage
           : Is<TextLabel>(c)      ? Look::Label
           : Is<SliderWidget>(c)   ? Look::Slider
           : Is<SwitchWidget>(c)   ? Look::Switch
                                   : Look::Plain;
}

// The casts below are unchecked, so `look` must be what LookOf gave for this same widget.
void AddWidget(Digest& d, const Widget& w, Look look) {
    d.Add(w.Owner()->Position());
    d.Add(w.Owner()->LossyScale());
    d.Add(w.size);
    d.Add(w.color);
    d.Add(w.displayAlpha);
    switch (look) {
        case Look::Button:
            d.Add(static_cast<const ButtonWidget&>(w).interactable);
            [[fallthrough]];
        case Look::Image: {
            const auto& image = static_cast<const ImageWidget&>(w);
            d.Add(image.sprite);
            d.Add(image.fill);
            d.Add(image.preserveAspect);
            d.Add(image.sliceBorder);
            break;
        }
        case Look::RawImage: {
            const auto& raw = static_cast<const RawImageWidget&>(w);
            d.Add(raw.texture);
            d.Add(raw.preserveAspect);
            break;
        }
        case Look::Label: {
            const auto& label = static_cast<const TextLabel&>(w);
            // The conversion picks the text overload; a std::string itself would match the
            // template better and fail its size check.
            d.Add(std::string_view(label.text));
            d.Add(label.fontSize);
            d.Add(label.bold);
            d.Add(label.align);
            d.Add(label.outline);
            break;
        }
        case Look::Slider: {
            const auto& slider = static_cast<const SliderWidget&>(w);
            d.Add(slider.track);
            d.Add(slider.fillSprite);
            d.Add(slider.knob);
            d.Add(slider.Value());
            break;
        }
        case Look::Switch: {
            const auto& toggle = static_cast<const SwitchWidget&>(w);
            d.Add(toggle.onSprite);
            d.Add(toggle.offSprite);
            d.Add(toggle.IsOn());
            break;
        }
        case Look::Plain:
            break;
    }
}

}  // namespace

// Hidden components are gathered too, so showing or hiding one needs no new walk. The pointers are
// raw and stay in use until the next gathering, which relies on the draw order revision changing
// when a component goes away.
void DrawList::Gather(Engine& engine) {
    candidates.clear();
    std::vector<const Object*> stack;
    // The persistent scene comes second, so its widgets land in front of those of the active
    // scene.
    for (Scene* scene : {&engine.ActiveScene(), &engine.PersistentScene()}) {
        for (const auto& root : scene->Objects()) {
            if (root->Parent()) {
                continue;
            }
            // Depth first, children in order: the hierarchy order widgets draw in.
            stack.push_back(root.get());
            while (!stack.empty()) {
                const Object* object = stack.back();
                stack.pop_back();
                for (const auto& c : object->Components()) {
                    if (c->Drawn() != DrawKind::None) {
                        candidates.push_back({c.get(), LookOf(*c)});
                    }
                }
                const auto& children = object->Children();
                // Pushed in reverse because the stack pops from the end: children A, B go on as B,
                // A, and A's whole subtree is visited before B.
                stack.insert(stack.end(), children.rbegin(), children.rend());
            }
        }
    }
    worldOrder.clear();
    for (std::size_t i = 0; i < candidates.size(); ++i) {
        if (candidates[i].component->Drawn() != DrawKind::Widget) {
            // Order and id are placeholders that Collect fills in before each sort.
            worldOrder.push_back({0, 0, i});
        }
    }
    gatheredRevision = engine.DrawOrderRevision();
    gatheredFor = &engine;
}

void DrawList::Collect(Engine& engine) {
    if (gatheredFor != &engine || gatheredRevision != engine.DrawOrderRevision()) {
        Gather(engine);
    }
    world.clear();
    widgets.clear();
    widgetLooks.clear();
    for (const Candidate& candidate : candidates) {
        const Behaviour& c = *candidate.component;
        if (c.Drawn() == DrawKind::Widget && Shows(c)) {
            widgets.push_back(static_cast<const Widget*>(&c));
            widgetLooks.push_back(candidate.look);
        }
    }
    // World items by sorting order, then creation, then hierarchy order. The order is kept
    // from frame to frame, shown or not, so sorting it again moves only what changed.
    for (Ordered& item : worldOrder) {
        const Behaviour& c = *candidates[item.candidate].component;
        // Whatever is gathered that is neither widget nor sprite is cast to an emitter unchecked,
        // so a new DrawKind needs a branch here and in the last loop.
        item.sortingOrder = c.Drawn() == DrawKind::Sprite
                                ? static_cast<const SpriteRenderer&>(c).sortingOrder
                                : static_cast<const ParticleEmitter&>(c).effect.sortingOrder;
        item.objectId = c.Owner()->Id();
    }
    // An insertion sort, close to linear when little has moved: with orders 1, 3, 2 the last item
    // passes the 3 and stops at the 1, shifting one slot.
    for (std::size_t i = 1; i < worldOrder.size(); ++i) {
        const Ordered item = worldOrder[i];
        std::size_t at = i;
        for (; at > 0 && Before(item, worldOrder[at - 1]); --at) {
            worldOrder[at] = worldOrder[at - 1];
        }
        worldOrder[at] = item;
    }
    for (const Ordered& item : worldOrder) {
        const Behaviour& c = *candidates[item.candidate].component;
        if (!Shows(c)) {
            continue;
        }
        if (c.Drawn() == DrawKind::Sprite) {
            // A renderer without a sprite is left out, whereas an emitter is listed even when it
            // has no particles.
            if (const auto& s = static_cast<const SpriteRenderer&>(c); s.sprite) {
                world.push_back({item.sortingOrder, item.objectId, &s, nullptr});
            }
        } else {
            world.push_back({item.sortingOrder, item.objectId, nullptr,
                             &static_cast<const ParticleEmitter&>(c)});
        }
    }
}

bool DrawList::Shows(const Behaviour& c) {
    const Object& object = *c.Owner();
    return c.enabled && !c.IsDestroyed() && object.ActiveInHierarchy() && !object.IsDestroyed();
}

bool DrawList::Before(const Ordered& a, const Ordered& b) {
    if (a.sortingOrder != b.sortingOrder) {
        return a.sortingOrder < b.sortingOrder;
    }
    // The candidate index breaks ties between components of one object, so no two items compare
    // equal and their order stays the same from frame to frame.
    return a.objectId != b.objectId ? a.objectId < b.objectId : a.candidate < b.candidate;
}

// Const for callers, yet it refills the mutable digests behind EntryDigest and ViewDigest, which
// after a Collect still describe the previous list until this runs.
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
    // Starting from the view lets a camera change alone alter the signature, while the entry
    // digests leave the camera out.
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
    for (std::size_t i = 0; i < widgets.size(); ++i) {
        const Widget* w = widgets[i];
        Digest entry;
        entry.Add(w->Owner()->Id());
        AddWidget(entry, *w, widgetLooks[i]);
        entryDigests.push_back(entry.Value());
        d.Add(entry.Value());
    }
    return d.Value();
}

// With three world items, i = 4 gives widgets[1]. The component's address is the key, and i must
// be below EntryCount.
const void* DrawList::EntryKey(std::size_t i) const {
    if (i < world.size()) {
        return world[i].sprite ? static_cast<const void*>(world[i].sprite)
                               : static_cast<const void*>(world[i].particles);
    }
    return widgets[i - world.size()];
}
