/*
 * Converts house rules to and from text through one table that pairs each key with a pointer to
 * its HouseRules member. The parser, the writer and the key list in error messages all walk that
 * table, so a new row reaches all three.
 */
#include "match/rules/HouseRules.h"

#include <algorithm>
#include <string_view>

namespace rules {

const std::vector<HouseRuleName>& HouseRuleNames() {
    static const std::vector<HouseRuleName> names = {
        {"six-guarantee", &HouseRules::sixGuarantee},
        {"three-sixes", &HouseRules::threeSixesLoseTurn},
        {"capture-roll", &HouseRules::captureExtraRoll},
        {"exact-finish", &HouseRules::exactFinish},
    };
    return names;
}

namespace {

std::string KeyList() {
    std::string list;
    for (const HouseRuleName& name : HouseRuleNames()) {
        list += (list.empty() ? "" : ", ") + std::string(name.key);
    }
    return list;
}

}  // namespace

std::optional<HouseRules> ParseHouseRules(const std::string& text, std::string* error) {
    HouseRules parsed;
    auto fail = [&](const std::string& why) -> std::optional<HouseRules> {
        if (error) {
            *error = why;
        }
        return std::nullopt;
    };
    // Empty text is refused, though HouseRulesText gives it for the defaults, so reading that
    // output back needs its own case.
    if (text.empty()) {
        return fail("no rule given (KEY=on|off, keys: " + KeyList() + ")");
    }
    std::size_t start = 0;
    // The <= lets a trailing comma count as one more, empty item: in "three-sixes=on," the comma
    // is at 14, start becomes 15, equal to the size, and the empty key is refused as unknown.
    while (start <= text.size()) {
        const std::size_t end = std::min(text.find(',', start), text.size());
        const std::string_view item = std::string_view(text).substr(start, end - start);
        const std::size_t equals = item.find('=');
        const std::string key(item.substr(0, std::min(equals, item.size())));
        const auto found = std::find_if(HouseRuleNames().begin(), HouseRuleNames().end(),
                                        [&](const HouseRuleName& name) { return key == name.key; });
        if (found == HouseRuleNames().end()) {
            return fail("unknown rule \"" + key + "\" (keys: " + KeyList() + ")");
        }
        // An item without "=" gets an empty value, which the next test refuses.
        const std::string_view value =
            equals == std::string_view::npos ? std::string_view() : item.substr(equals + 1);
        if (value != "on" && value != "off") {
            return fail("rule " + key + " takes on or off, not \"" + std::string(value) + "\"");
        }
        // A key given twice keeps its last value.
        parsed.*(found->field) = value == "on";
        start = end + 1;
    }
    return parsed;
}

std::string HouseRulesText(const HouseRules& rules) {
    const HouseRules defaults;
    std::string text;
    for (const HouseRuleName& name : HouseRuleNames()) {
        if (rules.*(name.field) != defaults.*(name.field)) {
            text += (text.empty() ? "" : ",") + std::string(name.key) + "=" +
                    (rules.*(name.field) ? "on" : "off");
        }
    }
    return text;
}

}  // namespace rules
