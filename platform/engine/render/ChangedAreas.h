#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "platform/engine/render/FrameKeys.h"

class DrawList;

// A rectangle of whole pixels: left, top, width, height.
struct PixelBox {
    int x = 0;
    int y = 0;
    int w = 0;
    int h = 0;
};

// Where a frame differs from the last one drawn into a picture that still shows it. Each
// entry's pixels are measured when it first shows and whenever it changes; the areas are
// those of entries that changed, came or went, grown until every entry to be drawn again
// lies wholly inside them, so that restoring the areas and drawing those entries over them
// gives the same pixels as drawing the frame whole. An entry whose pixels come out the same
// when its drawing is clipped (a picture copied at its own size, such as the board) does not
// grow the areas: it is drawn clipped to each area it touches.
class ChangedAreas {
public:
    // The pixels an entry would touch, and whether it may be drawn clipped to part of them.
    struct Footprint {
        PixelBox box;
        bool clips = false;
    };
    // What entry i would touch.
    using Measure = std::function<Footprint(std::size_t)>;
    // An entry to draw again: drawn whole, or clipped to each area its box overlaps.
    struct Redraw {
        std::size_t index = 0;
        PixelBox box;
        bool clips = false;
    };

    // Take the first `count` entries of the frame in `list` for a screen of width x height,
    // whose entries before `from` come from a kept picture, and whose `stale` areas are still
    // to be drawn. True if it can be drawn by its changed areas alone (then Areas and Redrawn
    // say how); false if it is to be drawn whole (the first frame, after `whole`, a new view,
    // entries in another order, or most of the screen changed). Areas do not overlap, and an
    // entry drawn whole lies inside one of them, so each area can be drawn on its own.
    bool Find(const DrawList& list, std::size_t from, std::size_t count, int width, int height,
              bool whole, const Measure& measure, const std::vector<PixelBox>& stale = {});
    // The areas to restore and present, inside the screen.
    const std::vector<PixelBox>& Areas() const { return areas; }
    // The entries, at `from` or after, to draw again over the restored areas, in order.
    const std::vector<Redraw>& Redrawn() const { return redrawn; }
    // Whether two boxes share a pixel.
    static bool Overlap(const PixelBox& a, const PixelBox& b);

private:
    struct Entry {
        std::uint64_t digest = 0;
        Footprint mark;
    };
    // Add an area, merged with those it overlaps.
    void Add(PixelBox box);
    bool Touches(const PixelBox& box) const;
    // Whether the areas cover so much of the screen that drawing it whole costs no more.
    bool TooMuch() const;

    // The entries of the last frame taken, by position, and their keys.
    std::vector<Entry> entries;
    FrameKeys frameKeys;
    // Scratch of Find (kept from call to call, so that a frame allocates nothing): the
    // entries of the frame taken, what each touches, which are redrawn.
    std::vector<Entry> next;
    std::vector<Footprint> marks;
    std::vector<bool> drawn;
    std::uint64_t view = 0;
    bool known = false;
    int screenWidth = 0;
    int screenHeight = 0;
    std::vector<PixelBox> areas;
    double covered = 0;
    std::vector<Redraw> redrawn;
};
