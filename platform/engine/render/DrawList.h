#pragma once

#include <cstdint>
#include <vector>

class Behaviour;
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
    // A renderer or widget of the scenes, shown or not, in hierarchy order.
    struct Candidate {
        const Behaviour* component = nullptr;
        Look look = Look::Plain;
    };
    // A sprite or particle candidate in drawing order, with its order as of this frame.
    struct Ordered {
        int sortingOrder = 0;
        std::uint64_t objectId = 0;
        std::size_t candidate = 0;
    };
    // Find every renderer and widget of the scenes again.
    void Gather(Engine& engine);
    // Whether a candidate shows this frame.
    static bool Shows(const Behaviour& c);
    // Whether a is drawn before b: sorting order, then creation, then hierarchy order.
    static bool Before(const Ordered& a, const Ordered& b);

    std::vector<Candidate> candidates;
    std::vector<Ordered> worldOrder;
    std::uint64_t gatheredRevision = 0;
    const Engine* gatheredFor = nullptr;
    std::vector<WorldItem> world;
    std::vector<const Widget*> widgets;
    std::vector<Look> widgetLooks;
    mutable std::vector<std::uint64_t> entryDigests;
    mutable std::uint64_t viewDigest = 0;
};
