/*
 * Builds the ordered list of what a frame shows and digests it, so that frames can be compared
 * without drawing them. Gather walks the active and the persistent scene and keeps raw pointers to
 * their widgets and renderers until the engine's draw order revision moves; Collect calls it when
 * needed, then filters and sorts what shows now. Signature reads the lists Collect made, so it has
 * to run after it. Entries are numbered with the world's items first and the widgets after them,
 * and the digests and EntryKey share that numbering.
 */
#include "platform/engine/render/DrawList.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <numeric>
#include <string_view>

#include "platform/engine/Engine.h"
#include "platform/engine/Object.h"
#include "platform/engine/ParticleEmitter.h"
#include "platform/engine/Prefetch.h"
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
    // The value's raw bytes are digested, with the rest of the word zero. A type with padding
    // would bring in stray bytes, and 0.0 and -0.0 count as different.
    template <class T>
    void Add(const T& value) {
        static_assert(sizeof(T) <= sizeof(std::uint64_t));
        std::uint64_t word = 0;
        std::memcpy(&word, &value, sizeof(T));
        Mix(word);
    }
    void Add(std::string_view text) {
        // The length goes in first, so that "ab" then "c" differs from "a" then "bc", and a last
        // word filled up with zeros differs from text that really holds them. Ten characters make
        // a word of eight and a word of two.
        Add(text.size());
        for (std::size_t at = 0; at < text.size(); at += sizeof(std::uint64_t)) {
            std::uint64_t word = 0;
            std::memcpy(&word, text.data() + at, std::min(sizeof(word), text.size() - at));
            Mix(word);
        }
    }
    // Two floats make one word.
    void Add(float a, float b) {
        std::uint64_t word = 0;
        std::memcpy(&word, &a, sizeof(a));
        std::memcpy(reinterpret_cast<char*>(&word) + sizeof(a), &b, sizeof(b));
        Mix(word);
    }
    void Add(const Vec3& v) {
        Add(v.x, v.y);
        Add(v.z);
    }
    void Add(const Vec2& v) { Add(v.x, v.y); }
    void Add(const Color& c) {
        Add(c.r, c.g);
        Add(c.b, c.a);
    }
    void Add(const SpritePtr& sprite) {
        // The address alone would miss a sprite edited in place, so the fields that decide its
        // drawing follow it.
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
            // With the revision in the digest, a texture that stays at one address still counts as
            // changed when its revision moves.
            Add(texture->Revision());
        }
    }
    std::uint64_t Value() const { return hash; }

private:
    // The multiplier is odd, so multiplying modulo 2^64 can be undone, as can the exclusive or;
    // this is what keeps two different digests apart when the same word is mixed into both.
    void Mix(std::uint64_t word) { hash = (hash ^ word) * 0x100000001b3ull; }
    std::uint64_t hash = 0xcbf29ce484222325ull;
};

using Look = DrawList::Look;

template <class T>
bool Is(const Behaviour& c) {
    // The cast also succeeds for classes derived from T, which is why the order of the tests in
    // LookOf matters.
    return dynamic_cast<const T*>(&c) != nullptr;
}

// Gather calls this once for each widget and stores the answer, so the chain of dynamic casts is
// not repeated on every Collect.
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

// `look` must be what LookOf gave for this same widget, because the static casts below rely on it
// unchecked. A field that affects how a widget is drawn has to be added here, or a change to it
// leaves the digest as it was.
void AddWidget(Digest& d, const Widget& w, Look look) {
    d.Add(w.Owner()->Position());
    d.Add(w.Owner()->LossyScale());
    d.Add(w.size);
    d.Add(w.color);
    d.Add(w.displayAlpha);
    switch (look) {
        case Look::Button:
            // Only the button's extra state is added here; the fall through adds the image fields
            // it shares.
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

bool DrawList::DrawnBefore(const Shown& a, const Shown& b) {
    // The low half of drawOrder is a rank no other renderer has, so there are no ties and the
    // plain sort in Collect gives one definite order.
    return a.drawOrder < b.drawOrder;
}

void DrawList::Gather(Engine& engine) {
    candidates.clear();
    renderers.clear();
    std::vector<const Object*> stack;
    for (Scene* scene : {&engine.ActiveScene(), &engine.PersistentScene()}) {
        for (const auto& root : scene->Objects()) {
            // Children are reached through their parents, so starting from them as well would
            // gather them twice.
            if (root->Parent()) {
                continue;
            }
            // Depth first, children in order: the hierarchy order widgets draw in.
            stack.push_back(root.get());
            while (!stack.empty()) {
                const Object* object = stack.back();
                stack.pop_back();
                for (const auto& c : object->Components()) {
                    if (c->Drawn() == DrawKind::Widget) {
                        candidates.push_back(
                            {static_cast<const Widget*>(c.get()), object, LookOf(*c)});
                    } else if (c->Drawn() != DrawKind::None) {
                        // The tie rank is a placeholder until all renderers are known and ranked
                        // below.
                        renderers.push_back({c.get(), object, object->Id(), 0});
                    }
                }
                const auto& children = object->Children();
                // The stack gives back what was pushed last, so children go on in reverse: for A
                // and B, B is pushed first, A comes off next, and everything under A comes out
                // before B.
                stack.insert(stack.end(), children.rbegin(), children.rend());
            }
        }
    }
    // Equal sorting orders draw by creation, then hierarchy order (a stable sort keeps it).
    std::vector<std::uint32_t> byCreation(renderers.size());
    std::iota(byCreation.begin(), byCreation.end(), 0u);
    std::stable_sort(byCreation.begin(), byCreation.end(),
                     [this](std::uint32_t a, std::uint32_t b) {
                         return renderers[a].objectId < renderers[b].objectId;
                     });
    for (std::uint32_t rank = 0; rank < byCreation.size(); ++rank) {
        // Renderers with object ids 7, 3, 7 sort to positions 1, 0, 2, so they get ranks 1, 0 and
        // 2: the lower id comes first and the equal ids keep the order they were found in.
        renderers[byCreation[rank]].tieRank = rank;
    }
    gatheredRevision = engine.DrawOrderRevision();
    gatheredFor = &engine;
}

void DrawList::Collect(Engine& engine) {
    // The engine is compared as well, since another engine could happen to have the same revision
    // number.
    if (gatheredFor != &engine || gatheredRevision != engine.DrawOrderRevision()) {
        Gather(engine);
    }
    // Visibility is tested on every call and not in Gather, so hidden components stay gathered and
    // can show again without a new walk.
    const auto shows = [](const Behaviour& c, const Object& owner) {
        return c.enabled && !c.IsDestroyed() && owner.ActiveInHierarchy() && !owner.IsDestroyed();
    };
    widgets.clear();
    widgetLooks.clear();
    for (const Candidate& candidate : candidates) {
        if (shows(*candidate.widget, *candidate.owner)) {
            widgets.push_back(candidate.widget);
            // The looks run parallel to the widgets, so the two must be filled together; Signature
            // reads both at one index.
            widgetLooks.push_back(candidate.look);
        }
    }
    // Only what shows is put in drawing order: sorting order, then creation, then hierarchy
    // order, as one number (the order biased to be unsigned, above the tie rank).
    shown.clear();
    for (std::uint32_t i = 0; i < renderers.size(); ++i) {
        const Renderer& renderer = renderers[i];
        const Behaviour& c = *renderer.component;
        if (!shows(c, *renderer.owner)) {
            continue;
        }
        int order = 0;
        if (c.Drawn() == DrawKind::Sprite) {
            const auto& sprite = static_cast<const SpriteRenderer&>(c);
            // Leaving out renderers without a sprite is also what lets Signature follow the sprite
            // pointer without a check.
            if (!sprite.sprite) {
                continue;
            }
            order = sprite.sortingOrder;
        } else {
            order = static_cast<const ParticleEmitter&>(c).effect.sortingOrder;
        }
        // Flipping the top bit makes negative orders sort first: -1 becomes 0x7fffffff and 0
        // becomes 0x80000000. Order 0 with tie rank 5 gives 0x8000000000000005.
        const auto biased = static_cast<std::uint32_t>(order) ^ 0x80000000u;
        shown.push_back({(std::uint64_t{biased} << 32) | renderer.tieRank, i});
    }
    std::sort(shown.begin(), shown.end(), DrawnBefore);
    world.clear();
    for (const Shown& s : shown) {
        const Renderer& renderer = renderers[s.renderer];
        WorldItem& item = world.emplace_back();
        item.objectId = renderer.objectId;
        if (renderer.component->Drawn() == DrawKind::Sprite) {
            const auto& sprite = static_cast<const SpriteRenderer&>(*renderer.component);
            // The picture's memory is read by the signature next.
            PrefetchObject(sprite.sprite.get());
            item.sortingOrder = sprite.sortingOrder;
            // An item has either its sprite or its particles set, and Signature and EntryKey tell
            // the kinds apart by testing the sprite.
            item.sprite = &sprite;
            renderer.owner->Placement(&item.position, &item.scale);
        } else {
            const auto& particles = static_cast<const ParticleEmitter&>(*renderer.component);
            item.sortingOrder = particles.effect.sortingOrder;
            item.particles = &particles;
        }
    }
}

// Although const, this also refreshes the view digest and the digest of each entry, which describe
// the lists as they were at this call.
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
    // The sprites' pictures were asked for by Collect; their textures are read next.
    for (const WorldItem& item : world) {
        if (item.sprite) {
            PrefetchObject(item.sprite->sprite->texture.get());
        }
    }
    // The total starts from the view, so a camera move or a new screen size changes the signature
    // while the entries' own digests stay the same.
    Digest d = view;
    for (const WorldItem& item : world) {
        // Each entry is digested from a fresh start, so its value depends on its own state and not
        // on what comes before it.
        Digest entry;
        entry.Add(item.objectId);
        entry.Add(item.sortingOrder);
        if (item.sprite) {
            entry.Add(item.position);
            entry.Add(item.scale);
            entry.Add(item.sprite->sprite);
            entry.Add(item.sprite->color);
        } else {
            const auto& particles = item.particles->Particles();
            // The count separates the particles from the fields that follow; each particle then
            // takes two steps for its four floats.
            entry.Add(particles.size());
            for (const auto& p : particles) {
                entry.Add(p.position.x, p.position.y);
                entry.Add(p.position.z, p.age);
            }
            entry.Add(item.particles->effect.sprite);
        }
        entryDigests.push_back(entry.Value());
        d.Add(entry.Value());
    }
    // Widget digests are appended after the world's: with 5 world items, widget 2 is entry 7.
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

const void* DrawList::EntryKey(std::size_t i) const {
    if (i < world.size()) {
        return world[i].sprite ? static_cast<const void*>(world[i].sprite)
                               : static_cast<const void*>(world[i].particles);
    }
    // The index is not checked and must be below the number of world items and widgets together;
    // with 5 world items, entry 7 is widgets[2].
    return widgets[i - world.size()];
}
