#include "tests/layout/ScreenLayout.h"

#include <algorithm>
#include <cmath>
#include <sstream>

#include "platform/engine/BoxCollider2D.h"
#include "platform/engine/Canvas.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Input.h"
#include "platform/engine/Object.h"
#include "platform/engine/Scene.h"
#include "platform/engine/ui/TextLabel.h"
#include "platform/engine/ui/Widget.h"

namespace {

// A canvas area in screen pixels.
Rect ToScreen(const Canvas& canvas, const Rect& area) {
    const Vec2 a = canvas.CanvasToScreen({area.Left(), area.Top()});
    const Vec2 b = canvas.CanvasToScreen({area.Right(), area.Bottom()});
    return {{(a.x + b.x) / 2, (a.y + b.y) / 2}, {b.x - a.x, b.y - a.y}};
}

// A world area in screen pixels.
Rect WorldToScreen(const Camera& camera, const Rect& area) {
    const Vec2 a = camera.WorldToScreen({area.Left(), area.Top(), 0});
    const Vec2 b = camera.WorldToScreen({area.Right(), area.Bottom(), 0});
    return {{(a.x + b.x) / 2, (a.y + b.y) / 2}, {std::fabs(b.x - a.x), std::fabs(b.y - a.y)}};
}

// Whether a text is drawn at all: some opacity and something to show.
bool Shown(const TextLabel& label) {
    return !label.text.empty() && label.color.a > 0 && label.displayAlpha > 0.01f;
}

struct Gatherer {
    Engine& engine;
    ScreenItems items;
    int order = 0;
    // Whether a shade lies over the world: then no collider takes taps.
    bool shaded = false;

    bool Covers(const Rect& r) {
        const Canvas& canvas = engine.GetCanvas();
        // On the screen y grows downwards: Bottom() is the upper edge, Top() the lower one.
        const bool all = r.Left() <= 0 && r.Bottom() <= 0 && r.Right() >= canvas.ScreenWidth() &&
                         r.Top() >= canvas.ScreenHeight();
        shaded = shaded || all;
        return all;
    }

    void Widgets(Object& object) {
        if (!object.ActiveSelf() || object.IsDestroyed()) {
            return;
        }
        for (const auto& c : object.Components()) {
            auto* w = dynamic_cast<Widget*>(c.get());
            if (!w || !w->enabled) {
                continue;
            }
            const Canvas& canvas = engine.GetCanvas();
            ++order;
            if (w->Interactable()) {
                const Rect area = ToScreen(canvas, engine.GetInput().TapArea(*w));
                if (Covers(area)) {
                    // A shade over the screen behind a panel: nothing before it takes taps.
                    items.taps.clear();
                } else {
                    items.taps.push_back({object.name, area, 0, order});
                }
            }
            if (auto* label = dynamic_cast<TextLabel*>(w); label && Shown(*label)) {
                const float points =
                    canvas.CanvasToPoints(label->fontSize * std::fabs(object.LossyScale().y));
                items.texts.push_back({object.name + " \"" + label->text + "\"",
                                       ToScreen(canvas, w->CanvasRect()), points, order});
            }
        }
        for (Object* child : object.Children()) {
            Widgets(*child);
        }
    }

    void Colliders() {
        if (shaded) {
            return;
        }
        const float pixelsPerUnit = engine.GetInput().ColliderPixelsPerUnit();
        for (auto* collider : engine.FindComponents<BoxCollider2D>()) {
            Object* o = collider->Owner();
            // Pawns share squares by the rules: their taps go to the nearest one that can move.
            if (!collider->enabled || !o->ActiveInHierarchy() || o->name.starts_with("Pawn-")) {
                continue;
            }
            items.taps.push_back(
                {o->name, WorldToScreen(engine.MainCamera(), collider->TapRect(pixelsPerUnit)), 0,
                 1 << 20});
        }
    }
};

bool Overlap(const Rect& a, const Rect& b) {
    // Touching edges do not overlap; half a pixel of rounding is let pass.
    return std::fabs(a.center.x - b.center.x) < (a.size.x + b.size.x) / 2 - 0.5f &&
           std::fabs(a.center.y - b.center.y) < (a.size.y + b.size.y) / 2 - 0.5f;
}

bool Inside(const Rect& inner, const Rect& outer) {
    return inner.Left() >= outer.Left() - 0.5f && inner.Right() <= outer.Right() + 0.5f &&
           inner.Bottom() >= outer.Bottom() - 0.5f && inner.Top() <= outer.Top() + 0.5f;
}

bool OnScreen(const Rect& r, const ScreenShape& shape) {
    return r.Left() >= -0.5f && r.Bottom() >= -0.5f && r.Right() <= shape.width + 0.5f &&
           r.Top() <= shape.height + 0.5f;
}

std::string Describe(const Rect& r) {
    std::ostringstream out;
    out << "[" << r.Left() << ", " << r.Bottom() << " .. " << r.Right() << ", " << r.Top() << "]";
    return out.str();
}

}  // namespace

ScreenItems GatherAt(Engine& engine, const ScreenShape& shape) {
    engine.SetScreenSize(shape.width, shape.height);
    engine.GetCanvas().SetPixelsPerPoint(shape.pixelsPerPoint);
    // The camera refits in a frame's update and the anchored widgets follow in its layout; a
    // frame with no time passing leaves the match where it stands.
    const float scale = engine.GetTime().timeScale;
    engine.GetTime().timeScale = 0;
    engine.Step(1.0f / 60);
    engine.LayOut();
    engine.GetTime().timeScale = scale;
    Gatherer g{engine, {}};
    for (Scene* scene : {&engine.ActiveScene(), &engine.PersistentScene()}) {
        for (const auto& object : scene->Objects()) {
            if (!object->Parent()) {
                g.Widgets(*object);
            }
        }
    }
    g.Colliders();
    return g.items;
}

std::vector<std::string> LayoutProblems(const ScreenItems& items, const ScreenShape& shape) {
    std::vector<std::string> problems;
    const float least = Canvas::leastTapPoints * shape.pixelsPerPoint - 0.5f;
    for (std::size_t i = 0; i < items.taps.size(); ++i) {
        const ScreenItem& a = items.taps[i];
        if (!OnScreen(a.area, shape)) {
            problems.push_back(a.name + " leaves the screen: " + Describe(a.area));
        }
        if (a.area.size.x < least || a.area.size.y < least) {
            problems.push_back(a.name +
                               " takes taps over less than 44 x 44 points: " + Describe(a.area));
        }
        for (std::size_t j = i + 1; j < items.taps.size(); ++j) {
            const ScreenItem& b = items.taps[j];
            if (!Overlap(a.area, b.area)) {
                continue;
            }
            // A control on a card behind it: the control takes what it covers, the card the
            // rest. A control wholly under a panel in front is out of reach while it shows.
            if (Inside(a.area, b.area) || Inside(b.area, a.area)) {
                continue;
            }
            problems.push_back(a.name + " " + Describe(a.area) + " overlaps " + b.name + " " +
                               Describe(b.area));
        }
    }
    for (const ScreenItem& text : items.texts) {
        if (!OnScreen(text.area, shape)) {
            problems.push_back(text.name + " leaves the screen: " + Describe(text.area));
        }
        if (text.textPoints < 12 - 0.01f) {
            problems.push_back(text.name + " is " + std::to_string(text.textPoints) +
                               " points high, under 12");
        }
    }
    return problems;
}
