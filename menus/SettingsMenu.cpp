/*
 * Runs the settings page. Open fills the widgets from the scene's sliders and the settings store,
 * the setters write each change to the store at once, and Close hides the page. Vibration, speed
 * and house rules also go to the live match manager when there is one. ShowChoices redraws the
 * names and mirrors the layout, so it runs after a change of language or speed. Open notes the
 * reading direction, and Close compares it with the current one to decide whether the scene is
 * loaded again.
 */
#include "menus/SettingsMenu.h"

#include <algorithm>
#include <utility>

#include "match/GameManger.h"
#include "match/PlayerSettings.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Object.h"
#include "platform/engine/storage/Settings.h"
#include "platform/engine/ui/ButtonWidget.h"
#include "platform/engine/ui/SliderWidget.h"
#include "platform/engine/ui/SwitchWidget.h"
#include "platform/engine/ui/TextLabel.h"
#include "platform/text/RtlShaper.h"
#include "platform/text/Translator.h"

void SettingsMenu::Open() {
    if (!panel) {
        return;
    }
    const Settings& settings = GetEngine().GetSettings();
    // The sound values come from the scene's sliders and not from the store; if either slider of a
    // pair is absent, the page's one is left alone.
    if (const SliderWidget* scene = sceneVolume.Get(); scene && volume) {
        volume->SetValueWithoutNotify(scene->Value());
    }
    if (const SliderWidget* scene = sceneMusic.Get(); scene && music) {
        music->SetValueWithoutNotify(scene->Value());
    }
    if (vibration) {
        // A key that was never stored reads as 0, so the switch shows off.
        vibration->SetIsOnWithoutNotify(settings.GetInt(PlayerSettings::vibrationKey, 0) != 0);
    }
    if (fast) {
        fast->SetIsOnWithoutNotify(settings.GetInt(PlayerSettings::speedKey, 0) != 0);
    }
    const rules::HouseRules house = PlayerSettings::Rules(settings);
    // Stops at the shorter of the two lists, since k indexes both the page's switches and the rule
    // names.
    for (std::size_t k = 0; k < rules.size() && k < rules::HouseRuleNames().size(); ++k) {
        if (rules[k]) {
            rules[k]->SetIsOnWithoutNotify(house.*(rules::HouseRuleNames()[k].field));
        }
    }
    ShowChoices();
    openedRightToLeft = Translator::RightToLeft();
    panel->SetActive(true);
}

void SettingsMenu::Close() {
    if (panel) {
        panel->SetActive(false);
    }
    // Only the direction at opening and at closing counts: stepping through a right-to-left
    // language and back again loads nothing.
    if (!reloadOnDirection.empty() && openedRightToLeft != Translator::RightToLeft()) {
        GetEngine().LoadScene(reloadOnDirection);
    }
}

void SettingsMenu::StepLanguage(int step) {
    Settings& settings = GetEngine().GetSettings();
    // -1 follows the system; 0.. are the languages in their order.
    const int count = static_cast<int>(Translator::Languages().size());
    // Brings a stored index that is outside the list back into range before stepping from it.
    const int now = std::clamp(settings.GetInt(PlayerSettings::languageKey, -1), -1, count - 1);
    // Shifts the range to 0..count, wraps it and shifts back; adding count + 1 keeps the remainder
    // from being negative. With 3 languages, -1 stepped by -1 gives -1, then 3, then 2, the last
    // language; 2 stepped by +1 gives 4, then 0, then -1, the system's.
    const int next = ((now + 1 + step) % (count + 1) + count + 1) % (count + 1) - 1;
    // Following the system is stored as no key at all, which reads back as the default -1.
    if (next < 0) {
        settings.DeleteKey(PlayerSettings::languageKey);
    } else {
        settings.SetInt(PlayerSettings::languageKey, next);
    }
    // Must come before ShowChoices, which asks Translator for the words and the reading direction.
    PlayerSettings::StartLanguage(settings, catalogues);
    ShowChoices();
}

void SettingsMenu::SetVibration(bool on) {
    GetEngine().GetSettings().SetInt(PlayerSettings::vibrationKey, on ? 1 : 0);
    if (GameManger* manager = GameManger::instance.Get()) {
        manager->vibration = on;
    }
}

void SettingsMenu::SetFast(bool on) {
    GetEngine().GetSettings().SetInt(PlayerSettings::speedKey, on ? 1 : 0);
    if (GameManger* manager = GameManger::instance.Get()) {
        manager->fastPlay = on;
    }
    ShowChoices();
}

void SettingsMenu::SetRule(std::size_t k, bool on) {
    if (k >= rules::HouseRuleNames().size()) {
        return;
    }
    Settings& settings = GetEngine().GetSettings();
    // Reads the whole set, changes one field and writes the set back, so the other rules keep
    // their stored values.
    rules::HouseRules house = PlayerSettings::Rules(settings);
    house.*(rules::HouseRuleNames()[k].field) = on;
    PlayerSettings::SetRules(settings, house);
    // The match in play keeps the rules it began with; the next one (a restart too) takes these.
    if (GameManger* manager = GameManger::instance.Get()) {
        manager->houseRules = house;
    }
}

void SettingsMenu::ShowChoices() {
    const Settings& settings = GetEngine().GetSettings();
    const int chosen = settings.GetInt(PlayerSettings::languageKey, -1);
    const auto& languages = Translator::Languages();
    if (languageName) {
        if (chosen >= 0 && static_cast<std::size_t>(chosen) < languages.size()) {
            const Translator::Language& language = languages[static_cast<std::size_t>(chosen)];
            // A language's own name, written as it reads whatever the interface speaks.
            languageName->text =
                language.rightToLeft ? ShapeRightToLeft(language.name) : language.name;
        } else {
            languageName->text = Tr("System language");
        }
    }
    if (speedName) {
        // Read from the switch and not from the store, so the switch must be set before this runs,
        // as Open does.
        speedName->text = Tr(fast && fast->IsOn() ? "Fast" : "Normal");
    }
    // Negating x twice would undo it, so the rows are flipped only when the direction differs from
    // how they stand now. A row at 120 goes to -120 once and stays there on further calls until
    // the direction changes back.
    if (mirrored != Translator::RightToLeft()) {
        mirrored = !mirrored;
        for (Object* row : rows) {
            row->localPosition.x = -row->localPosition.x;
        }
        if (languagePrev && languageNext) {
            std::swap(languagePrev->sprite, languageNext->sprite);
        }
    }
}
