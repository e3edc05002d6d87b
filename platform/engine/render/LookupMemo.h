#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

// A few recent answers of a map lookup, kept in front of the map: a frame asks for the same
// few pictures again and again (every particle of a burst, every pawn of a seat), and finding
// one here costs a comparison instead of a hash table's walk. It holds pointers into the map,
// so it is cleared whenever the map lets go of an element.
template <class Key, class Value, class Hash>
class LookupMemo {
public:
    // The value remembered for a key, or nullptr.
    Value* Find(const Key& key) const {
        const Slot& slot = slots[SlotOf(key)];
        return slot.value && slot.key == key ? slot.value : nullptr;
    }
    // Remember the value of a key (it may push out another key's).
    void Remember(const Key& key, Value* value) { slots[SlotOf(key)] = {key, value}; }
    // Forget everything.
    void Clear() { slots.fill({}); }

private:
    static constexpr std::size_t slotBits = 6;
    static constexpr std::size_t slotCount = std::size_t{1} << slotBits;
    // The top bits of the hash mixed (a pointer's own hash keeps its zero low bits).
    static std::size_t SlotOf(const Key& key) {
        const std::uint64_t mixed = static_cast<std::uint64_t>(Hash()(key)) * 0x9e3779b97f4a7c15ull;
        return static_cast<std::size_t>(mixed >> (64 - slotBits));
    }
    struct Slot {
        Key key{};
        Value* value = nullptr;
    };
    std::array<Slot, slotCount> slots{};
};
