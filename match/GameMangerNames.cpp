/*
 * Looks up a character key's display name and puts it into a label, either as plain text or
 * through the label's RtlShaper as well.
 */
#include "match/CharacterNames.h"
#include "match/GameManger.h"
#include "platform/engine/Log.h"
#include "platform/engine/Object.h"
#include "platform/engine/ui/TextLabel.h"
#include "platform/text/RtlShaper.h"

void GameManger::FixCharacterName(const std::string& englishName, TextLabel* arabicName) {
    Log::Info(englishName);
    std::optional<std::string> name = CharacterNames::DisplayName(englishName);
    // A key without a display name, or a null label, leaves the label as it was.
    if (!name || !arabicName) {
        return;
    }
    arabicName->text = *name;
    if (auto* shaper = arabicName->Owner()->GetComponent<RtlShaper>()) {
        // The shaper gets the looked-up name itself, not text read back from the label.
        shaper->SetSourceText(*name);
    } else {
        Log::Error("Name label " + arabicName->Owner()->name + " has no text shaper");
    }
}

void GameManger::FirstFixCharacterName(const std::string& englishName, TextLabel* arabicName) {
    Log::Info(englishName);
    std::optional<std::string> name = CharacterNames::DisplayName(englishName);
    if (!name || !arabicName) {
        return;
    }
    arabicName->text = *name;
}
