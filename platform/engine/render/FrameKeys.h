#pragma once

#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

// Finds each entry of a frame among the last frame's entries by its key (the component it is
// drawn from). While the entries come in the same order as before, which is nearly every
// frame, an entry is found at its own position and nothing is allocated; once the order
// differs, a map of the last frame's keys is made for that frame.
class FrameKeys {
public:
    // Not among the last frame's entries.
    static constexpr std::size_t none = SIZE_MAX;

    // Start a frame of `count` entries.
    void Begin(std::size_t count);
    // Where the entry at `index` of this frame, drawn from `key`, was in the last frame, or
    // none. Each entry is asked for once, in order.
    std::size_t Find(std::size_t index, const void* key);
    // Whether the last frame's entry at `index` was found this frame.
    bool Found(std::size_t index) const { return found[index] != 0; }
    // How many entries the last frame had.
    std::size_t LastCount() const { return last.size(); }
    // End the frame: its entries become the last frame's.
    void End();

private:
    std::vector<const void*> last;
    std::vector<const void*> current;
    std::vector<std::uint8_t> found;
    std::unordered_map<const void*, std::size_t> where;
    bool mapped = false;
};
