#pragma once

#include <string>

#include "match/rules/HouseRules.h"

class Settings;

// What the player chose on the settings page, one key each in the settings store; a key not
// yet written gives the classic default.
class PlayerSettings {
public:
    // Position of the chosen language in Translator::Languages(); missing: the system's.
    static constexpr const char* languageKey = "Language";
    // Vibration on a capture and a six (0 or 1; off by default).
    static constexpr const char* vibrationKey = "Vibration";
    // Speed of play: 0 normal, 1 fast.
    static constexpr const char* speedKey = "PlaySpeed";
    // The house rules, 0 or 1 each.
    static constexpr const char* sixGuaranteeKey = "RuleSixGuarantee";
    static constexpr const char* threeSixesKey = "RuleThreeSixes";
    static constexpr const char* captureRollKey = "RuleCaptureRoll";
    static constexpr const char* exactFinishKey = "RuleExactFinish";

    // The house rules stored, or the classic ones.
    static rules::HouseRules Rules(const Settings& settings);
    // Store the house rules.
    static void SetRules(Settings& settings, const rules::HouseRules& house);
    // The language chosen, or the system's when none is.
    static std::string Language(const Settings& settings);
    // Speak the language of the settings, with the catalogues of this folder; a catalogue
    // that cannot be read is logged and leaves English.
    static void StartLanguage(const Settings& settings, const std::string& folder);
};
