#pragma once

#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace rules {

// The rules families argue about, each with the classic rule as its default. Part of a match:
// saved with it and the same on every device that plays it.
struct HouseRules {
    // After too many rolls without a six the die gives one.
    bool sixGuarantee = true;
    // A third six in a row is not played: the turn passes.
    bool threeSixesLoseTurn = false;
    // A capture gives the capturing seat another roll.
    bool captureExtraRoll = true;
    // A pawn finishes only on an exact roll; otherwise a roll beyond the last square
    // finishes it too.
    bool exactFinish = true;

    bool operator==(const HouseRules&) const = default;
};

// One house rule as the command line and reports name it.
struct HouseRuleName {
    // The key of `--rules KEY=VALUE` ("six-guarantee").
    const char* key;
    bool HouseRules::*field;
};

// Every house rule, in the order they are listed.
const std::vector<HouseRuleName>& HouseRuleNames();
// Rules from "KEY=VALUE,..." (values on/off), starting from the defaults; nothing, with a
// one-line reason, when a key or value is unknown.
std::optional<HouseRules> ParseHouseRules(const std::string& text, std::string* error);
// The rules that differ from the defaults as "KEY=VALUE,..." (empty for the defaults).
std::string HouseRulesText(const HouseRules& rules);

NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(HouseRules, sixGuarantee, threeSixesLoseTurn,
                                                captureExtraRoll, exactFinish)

}  // namespace rules
