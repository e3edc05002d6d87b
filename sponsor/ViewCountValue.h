#pragma once

#include <optional>
#include <string>

#include <nlohmann/json.hpp>

// The remote view counter's "count": read as the text of its value, taken as a signed 32-bit
// whole number, as phones of every version have written it.
namespace ViewCountValue {

// The count a stored value holds: a whole number, or text made of digits (an optional sign,
// spaces around it); nothing for fractions, other kinds and numbers beyond 32 bits.
std::optional<int> Read(const nlohmann::json& value);
// The new total of a count and some views; nothing when it would not fit in 32 bits.
std::optional<int> Add(int count, int views);

}  // namespace ViewCountValue
