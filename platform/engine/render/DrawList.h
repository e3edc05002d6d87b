#pragma once

#include <cstdint>
#include <vector>

#include "platform/engine/Math.h"

class Behaviour;
class Object;
class Engine;
class ParticleEmitter;
class SpriteRenderer;
class Widget;

// What one frame draws, gathered from the engine's scenes: world items in drawing order and
// interface widgets in hierarchy order, with a signature that changes whenever anything
// visible does. What could be drawn is found once, in hierarchy order, and kept until the
// engine says that renderers or the hierarchy changed; each frame only picks what shows.
class DrawList {
public:
    // What a widget shows beyond what every widget does, found once by its type.
    enum class Look : std::uint8_t { Plain, Image, Button, RawImage, Label, Slider, Switch };
    // A sprite or a particle burst in the world.
    struct WorldItem {
        // Draw order: sorting order first, then creation.
        int sortingOrder = 0;
        std::uint64_t objectId = 0;
        // Exactly one of these is set.
        const SpriteRenderer* sprite = nullptr;
        const ParticleEmitter* particles = nullptr;
        // A sprite's object in the world this frame: position and scale (lossy).
        Vec3 position;
        Vec3 scale;
    };

    // Gather what the active objects of the active and the persistent scene show.
    void Collect(Engine& engine);
    // World items sorted by sorting order, then creation.
    const std::vector<WorldItem>& World() const { return world; }
    // Widgets, parents before children, later ones in front.
    const std::vector<const Widget*>& Widgets() const { return widgets; }
    // A digest of everything the frame would show; equal digests draw the same picture. It
    // also takes the digest of each entry (world items, then widgets) and of the camera.
    std::uint64_t Signature(Engine& engine) const;
    // Entries in drawing order: world items, then widgets.
    std::size_t EntryCount() const { return world.size() + widgets.size(); }
    // What entry i is drawn from (its component), the same from frame to frame.
    const void* EntryKey(std::size_t i) const;
    // What entry i shows, as of the last Signature; equal digests draw the same pixels.
    std::uint64_t EntryDigest(std::size_t i) const { return entryDigests[i]; }
    // The camera and screen, as of the last Signature.
    std::uint64_t ViewDigest() const { return viewDigest; }

private:
    // A widget of the scenes, shown or not, in hierarchy order.
    struct Candidate {
        const Widget* widget = nullptr;
        const Object* owner = nullptr;
        Look look = Look::Plain;
    };
    // A sprite or particle renderer of the scenes, shown or not, in hierarchy order. A
    // component keeps its object for life.
    struct Renderer {
        const Behaviour* component = nullptr;
        const Object* owner = nullptr;
        std::uint64_t objectId = 0;
        // Its place among the renderers by creation, then hierarchy order: what decides
        // between equal sorting orders.
        std::uint32_t tieRank = 0;
    };
    // A renderer that shows this frame, and where it is drawn: sorting order, then tie rank.
    struct Shown {
        std::uint64_t drawOrder = 0;
        std::uint32_t renderer = 0;
    };
    // Find every renderer and widget of the scenes again.
    void Gather(Engine& engine);
    // Whether a is drawn before b.
    static bool DrawnBefore(const Shown& a, const Shown& b);

    std::vector<Candidate> candidates;
    std::vector<Renderer> renderers;
    // Scratch of Collect (kept, so that a frame allocates nothing).
    std::vector<Shown> shown;
    std::uint64_t gatheredRevision = 0;
    const Engine* gatheredFor = nullptr;
    std::vector<WorldItem> world;
    std::vector<const Widget*> widgets;
    std::vector<Look> widgetLooks;
    mutable std::vector<std::uint64_t> entryDigests;
    mutable std::uint64_t viewDigest = 0;
};
