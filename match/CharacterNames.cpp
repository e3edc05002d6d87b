#include "menus/CharacterNames.h"

#include "match/GameManger.h"
#include "platform/engine/Log.h"
#include "platform/engine/Object.h"
#include "platform/engine/ui/TextLabel.h"
#include "platform/text/RtlShaper.h"

const std::vector<std::pair<std::string, std::string>>& CharacterNames::Table() {
    static const std::vector<std::pair<std::string, std::string>> table = {
        {"tovrine", "Tovrine"}, {"plumco", "Plumco"}, {"vessaly", "Vessaly"},
        {"gorrant", "Gorrant"}, {"brixel", "Brixel"}, {"dunsorel", "Dunsorel"},
        {"quellop", "Quellop"},
    };
    return table;
}

std::optional<std::string> CharacterNames::DisplayName(const std::string& key) {
    for (const auto& [k, name] : Table()) {
        if (k == key) {
            return name;
        }
    }
    return std::nullopt;
}

void GameManger::FixCharacterName(const std::string& englishName, TextLabel* arabicName) {
    Log::Info(englishName);
    std::optional<std::string> name = CharacterNames::DisplayName(englishName);
    if (!name || !arabicName) {
        return;
    }
    arabicName->text = *name;
    if (auto* shaper = arabicName->Owner()->GetComponent<RtlShaper>()) {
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
