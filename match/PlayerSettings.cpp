/*
 * Reads and writes the house rules and the language choice in the settings store. One table pairs
 * each rule's key with its field, and both reading and writing loop over it. The language is
 * settled as a code first and then handed to the Translator.
 */
#include "match/PlayerSettings.h"

#include <cstddef>

#include "platform/engine/Log.h"
#include "platform/engine/storage/Settings.h"
#include "platform/text/Translator.h"

namespace {

struct RuleKey {
    const char* key;
    bool rules::HouseRules::*field;
};

// A rule left out of this table is neither read nor stored.
constexpr RuleKey ruleKeys[] = {
    {PlayerSettings::sixGuaranteeKey, &rules::HouseRules::sixGuarantee},
    {PlayerSettings::threeSixesKey, &rules::HouseRules::threeSixesLoseTurn},
    {PlayerSettings::captureRollKey, &rules::HouseRules::captureExtraRoll},
    {PlayerSettings::exactFinishKey, &rules::HouseRules::exactFinish},
};

}  // namespace

rules::HouseRules PlayerSettings::Rules(const Settings& settings) {
    rules::HouseRules house;
    for (const RuleKey& rule : ruleKeys) {
        // The field still holds its default here, so a missing key keeps it; a stored number other
        // than 0 turns the rule on.
        house.*(rule.field) = settings.GetInt(rule.key, house.*(rule.field) ? 1 : 0) != 0;
    }
    return house;
}

void PlayerSettings::SetRules(Settings& settings, const rules::HouseRules& house) {
    settings.Update([&house](Settings::Values& values) {
        for (const RuleKey& rule : ruleKeys) {
            values[rule.key] = house.*(rule.field) ? 1 : 0;
        }
    });
}

std::string PlayerSettings::Language(const Settings& settings) {
    const int chosen = settings.GetInt(languageKey, -1);
    const auto& languages = Translator::Languages();
    // With 5 languages, 0 to 4 are accepted; -1 and 5 fall through to the system's language.
    if (chosen >= 0 && static_cast<std::size_t>(chosen) < languages.size()) {
        return languages[static_cast<std::size_t>(chosen)].code;
    }
    return Translator::Pick(Translator::SystemLanguages());
}

void PlayerSettings::StartLanguage(const Settings& settings, const std::string& folder) {
    std::string error;
    if (!Translator::Use(Language(settings), folder, &error)) {
        Log::Error("Language: " + error + "; the interface speaks English");
    }
}
