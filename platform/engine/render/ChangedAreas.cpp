/*
 * Works out which rectangles of the screen differ between two frames, or reports that the frame
 * should be drawn whole. Find matches entries to those of the previous call by key, compares
 * digests and hands the boxes of what differs to Add, which merges areas so that none overlap.
 * Entries that touch an area and cannot be drawn clipped then widen the areas until nothing more
 * joins. The list's Signature must have run beforehand, since the digests come from it.
 */
#include "platform/engine/render/ChangedAreas.h"

#include <algorithm>

#include "platform/engine/render/DrawList.h"

namespace {

// More changed pixels than this share of the screen are drawn whole: it costs no more.
constexpr double wholeShare = 0.5;

bool Empty(const PixelBox& b) {
    return b.w <= 0 || b.h <= 0;
}

PixelBox Union(const PixelBox& a, const PixelBox& b) {
    const int left = std::min(a.x, b.x);
    const int top = std::min(a.y, b.y);
    const int right = std::max(a.x + a.w, b.x + b.w);
    const int bottom = std::max(a.y + a.h, b.y + b.h);
    return {left, top, right - left, bottom - top};
}

PixelBox Clip(const PixelBox& b, int width, int height) {
    const int left = std::max(b.x, 0);
    const int top = std::max(b.y, 0);
    const int right = std::min(b.x + b.w, width);
    const int bottom = std::min(b.y + b.h, height);
    return {left, top, std::max(right - left, 0), std::max(bottom - top, 0)};
}

}  // namespace

// Right and bottom edges are excluded: a box at x 0 with width 10 and one at x 10 share no pixel,
// because 10 < 0 + 10 fails. An empty box overlaps nothing.
bool ChangedAreas::Overlap(const PixelBox& a, const PixelBox& b) {
    return !Empty(a) && !Empty(b) && a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h &&
           b.y < a.y + a.h;
}

bool ChangedAreas::Touches(const PixelBox& box) const {
    return std::any_of(areas.begin(), areas.end(),
                       [&box](const PixelBox& a) { return Overlap(a, box); });
}

void ChangedAreas::Add(PixelBox box) {
    box = Clip(box, screenWidth, screenHeight);
    if (Empty(box)) {
        return;
    }
    // Merging until nothing overlaps keeps the areas few and each pixel in one of them.
    for (bool merged = true; merged;) {
        merged = false;
        for (std::size_t i = 0; i < areas.size(); ++i) {
            if (Overlap(areas[i], box)) {
                box = Union(areas[i], box);
                covered -= static_cast<double>(areas[i].w) * areas[i].h;
                areas.erase(areas.begin() + static_cast<std::ptrdiff_t>(i));
                merged = true;
                // The union may reach areas the box itself missed, so the scan starts over after
                // each merge.
                break;
            }
        }
    }
    areas.push_back(box);
    covered += static_cast<double>(box.w) * box.h;
}

bool ChangedAreas::TooMuch() const {
    return covered > wholeShare * screenWidth * screenHeight;
}

bool ChangedAreas::Find(const DrawList& list, std::size_t from, std::size_t count, int width,
                        int height, bool whole, const Measure& measure,
                        const std::vector<PixelBox>& stale) {
    areas.clear();
    redrawn.clear();
    covered = 0;
    count = std::min(count, list.EntryCount());
    // Compares with the view and size of the previous call, so it has to come before they are
    // overwritten.
    bool partial = known && !whole && view == list.ViewDigest() && width == screenWidth &&
                   height == screenHeight;
    screenWidth = width;
    screenHeight = height;
    frameKeys.Begin(count);
    next.resize(count);
    marks.assign(count, {});
    std::size_t lastIndex = 0;
    bool first = true;
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint64_t digest = list.EntryDigest(i);
        const std::size_t before = frameKeys.Find(i, list.EntryKey(i));
        if (before == FrameKeys::none) {
            // Measured even once the frame is to be drawn whole, since the next call may need this
            // box to restore the pixels.
            marks[i] = measure(i);
            if (partial) {
                Add(marks[i].box);
                partial = !TooMuch();
            }
        } else {
            // Entries that stay must keep their order, or what covers what may change.
            partial = partial && (first || before > lastIndex);
            // With A, B at 0, 1 last time and B, A now, B is found at 1 and then A at 0, which is
            // not greater, so the frame is drawn whole.
            lastIndex = before;
            first = false;
            if (entries[before].digest == digest) {
                marks[i] = entries[before].mark;
            } else {
                marks[i] = measure(i);
                if (partial) {
                    // The old box uncovers what lay beneath, the new one shows the entry where it
                    // is now.
                    Add(entries[before].mark.box);
                    Add(marks[i].box);
                    partial = !TooMuch();
                }
            }
        }
        next[i] = {digest, marks[i]};
    }
    if (partial) {
        // What went away leaves its pixels to restore, as do areas left stale before.
        for (std::size_t j = 0; j < frameKeys.LastCount(); ++j) {
            if (!frameKeys.Found(j)) {
                Add(entries[j].mark.box);
            }
        }
        for (const PixelBox& box : stale) {
            Add(box);
        }
        partial = !TooMuch();
    }
    frameKeys.End();
    // Done for whole frames too, so that the next call has this one to compare with; the loop over
    // vanished entries above still needed the old list.
    entries.swap(next);
    view = list.ViewDigest();
    known = true;
    if (!partial) {
        areas.clear();
        return false;
    }
    // Every entry drawn whole over an area has its pixels join the areas, which can bring in
    // further entries; one drawn clipped stays inside them.
    drawn.assign(count, false);
    // Growth can reach an entry already passed over: an area spanning x 0 to 10 joined by an entry
    // from 8 to 20 now touches an earlier entry at 15, which the next pass finds.
    for (bool grew = true; grew;) {
        grew = false;
        for (std::size_t i = from; i < count; ++i) {
            if (!drawn[i] && Touches(marks[i].box)) {
                drawn[i] = true;
                if (marks[i].clips) {
                    continue;
                }
                Add(marks[i].box);
                grew = true;
                if (TooMuch()) {
                    areas.clear();
                    return false;
                }
            }
        }
    }
    // A separate pass in index order, because the passes above may mark a later entry before an
    // earlier one.
    for (std::size_t i = from; i < count; ++i) {
        if (drawn[i]) {
            redrawn.push_back({i, marks[i].box, marks[i].clips});
        }
    }
    return true;
}
