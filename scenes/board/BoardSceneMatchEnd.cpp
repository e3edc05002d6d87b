/*
 * Turns a finished match into the results panel and, when a path is set, a JSON report. Update
 * polls the match manager and works once, when gameOver is first seen: it fills the rank slots in
 * the order of the manager's ranks, names the winner, lists the house rules, hides the turn
 * indicators, and then writes the file. The line builders take plain figures and return translated
 * text, so they need no scene, while the panel steps find their labels by object name. The report
 * comes last because an empty path ends Update early.
 */
#include "scenes/board/BoardSceneMatchEnd.h"

#include <nlohmann/json.hpp>

#include "match/CharacterNames.h"
#include "match/GameManger.h"
#include "match/Player.h"
#include "match/online/OnlineRoom.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Object.h"
#include "platform/engine/storage/DataFolder.h"
#include "platform/engine/ui/TextLabel.h"
#include "platform/text/Translator.h"
#include "scenes/SettingsPanel.h"

namespace {

// Who played a seat, as the match holds it.
SeatKind KindOf(const GameManger& manager, const Player& seat) {
    // A negative number, or one past the match's seats, gives Off instead of an index outside the
    // list.
    const int s = manager.SeatNumber(&seat);
    return s >= 0 && s < static_cast<int>(manager.match.seats.size())
               ? manager.match.seats[static_cast<std::size_t>(s)].kind
               : SeatKind::Off;
}

}  // namespace

// Builds the ranks array first and the report around it afterwards. ordered_json keeps keys in the
// order they are inserted, so the order of the statements here is the order in the file. Moving a
// line changes the text of the report even if its values stay the same.
std::string BoardSceneMatchEnd::ReportText(const GameManger& manager) {
    nlohmann::ordered_json ranks = nlohmann::ordered_json::array();
    for (const Handle<Player>& ranked : manager.ranks) {
        const Player* seat = ranked.Get();
        // A handle can come back empty; that entry is left out, so the array may be shorter than
        // manager.ranks.
        if (!seat) {
            continue;
        }
        nlohmann::ordered_json entry = {
            {"colour", ColorName(seat->player_color)},
            {"character", seat->player_name},
            {"kind", KindOf(manager, *seat)},
        };
        // A classic seat's report stays as it was before the levels.
        if (KindOf(manager, *seat) == SeatKind::Computer &&
            seat->level != rules::ComputerLevel::Classic) {
            // The key lands between "kind" and "rolls", and is absent for human seats and classic
            // computers. A reader of the report must treat a missing level as normal.
            entry["level"] = rules::LevelKey(seat->level);
        }
        entry["rolls"] = seat->stats.rolls;
        entry["sixes"] = seat->stats.sixes;
        entry["captures"] = seat->stats.capturesMade;
        entry["finished"] = seat->FinishedPawns();
        entry["forcedSixes"] = seat->stats.forcedSixes;
        entry["capturesSuffered"] = seat->stats.capturesSuffered;
        entry["turnsWithoutMove"] = seat->stats.turnsWithoutMove;
        ranks.push_back(std::move(entry));
    }
    // Both branches assign a whole new object, so keys added before this point would be lost.
    // "rules" and "ranks" are therefore set after it.
    nlohmann::ordered_json report;
    if (const room::RoomReplay* replay =
            manager.online ? OnlineRoom::Of(manager.GetEngine()).Replay() : nullptr) {
        // Every device of a room writes the same report: the room's figures, not this
        // device's clock.
        report = {{"room", replay->Seats().code},
                  {"rolls", replay->NextRoll()},
                  {"diceCheck", replay->DiceCheckLine()}};
    } else {
        // Also taken when the match is online but the room has no replay, so the report still
        // opens with one of the two headers.
        report = {{"seconds", manager.MatchSeconds()}};
    }
    // Only a match played by other rules than the classic ones says so.
    if (const std::string rules = rules::HouseRulesText(manager.match.rules); !rules.empty()) {
        report["rules"] = rules;
    }
    report["ranks"] = ranks;
    // Indents by two spaces and ends the file with a newline. The strings must be valid UTF-8, as
    // dump throws on others by default.
    return report.dump(2) + "\n";
}

// Picks the longer sentence as soon as one six was forced. With 40 rolls, 9 sixes and 3 forced,
// the untranslated line reads "Rolls 40 · sixes 9, 3 of them from the three-roll rule"; with none
// forced it stops after the 9.
std::string BoardSceneMatchEnd::RollsLine(const SeatStats& stats) {
    if (stats.forcedSixes > 0) {
        // Said as the rule a player was told of, so that the many sixes do not read as rigged.
        return Tr("Rolls {rolls} \u00b7 sixes {sixes}, {forced} of them from the three-roll rule",
                  {{"rolls", std::to_string(stats.rolls)},
                   {"sixes", std::to_string(stats.sixes)},
                   {"forced", std::to_string(stats.forcedSixes)}});
    }
    return Tr("Rolls {rolls} \u00b7 sixes {sixes}",
              {{"rolls", std::to_string(stats.rolls)}, {"sixes", std::to_string(stats.sixes)}});
}

std::string BoardSceneMatchEnd::WinnerLine(const std::string& name, std::size_t place) {
    // Whole sentences, so that each language words its places as it needs.
    static const char* const places[] = {"{name} finishes first!", "{name} finishes second!",
                                         "{name} finishes third!", "{name} finishes fourth!"};
    // Without a name there is no sentence to make, so the label is left blank.
    if (name.empty()) {
        return {};
    }
    // The place counts from zero: 1 gives "finishes second!", and 4 or more falls back to the
    // general sentence rather than reading past the four entries.
    return Tr(place < 4 ? places[place] : "{name} finishes home!", {{"name", name}});
}

std::string BoardSceneMatchEnd::CapturesLine(const SeatStats& stats) {
    return Tr("Captured {made} \u00b7 lost {lost} \u00b7 no move {none}",
              {{"made", std::to_string(stats.capturesMade)},
               {"lost", std::to_string(stats.capturesSuffered)},
               {"none", std::to_string(stats.turnsWithoutMove)}});
}

// The mark is found by name: a slot called "A" needs a direct child called "A-Human". A slot
// without such a child is left as it is, with no message, so renaming a slot means renaming its
// children too.
void BoardSceneMatchEnd::MarkHuman(Object& slot, bool human) {
    for (Object* child : slot.Children()) {
        if (child->name == slot.name + "-Human") {
            child->SetActive(human);
        }
    }
}

// Fills the labels of one results row, matching direct children by the slot's name plus a suffix.
// The reading direction is set on each child that has a label, including those whose text is not
// written here.
void BoardSceneMatchEnd::ShowFigures(Object& slot, const Player& seat) {
    const SeatStats& stats = seat.stats;
    const std::string name = slot.name;
    for (Object* child : slot.Children()) {
        auto* label = child->GetComponent<TextLabel>();
        if (!label) {
            continue;
        }
        label->rightToLeft = Translator::RightToLeft();
        if (child->name == name + "-Rolls") {
            label->text = RollsLine(stats);
        } else if (child->name == name + "-Captures") {
            label->text = CapturesLine(stats);
        } else if (child->name == name + "-Level") {
            // A human seat gets an empty text, which also clears whatever the label held before.
            label->text = seat.isAi ? TrIn("level", rules::LevelName(seat.level)) : "";
        }
    }
}

// Lists just the rules that differ from the defaults, for example "A: on · B: off". If none differ
// the text is empty and the label is cleared; if the scene has no such label the step is skipped.
void BoardSceneMatchEnd::ShowRules(const rules::HouseRules& house) {
    Object* shown = GetEngine().FindByName("ResultsRules");
    auto* label = shown ? shown->GetComponent<TextLabel>() : nullptr;
    if (!label) {
        return;
    }
    // A default-constructed set is the baseline, so changing a default in HouseRules changes what
    // is listed here.
    const rules::HouseRules classic;
    std::string text;
    for (std::size_t k = 0; k < rules::HouseRuleNames().size(); ++k) {
        // Each entry of HouseRuleNames holds a pointer to a bool member, which lets the same loop
        // read both sets. The index k also picks the caption, so the names and the captions in
        // SettingsPanel must keep the same order.
        const bool on = house.*(rules::HouseRuleNames()[k].field);
        if (on == classic.*(rules::HouseRuleNames()[k].field)) {
            continue;
        }
        const std::string rule = Translator::Text(SettingsPanel::RuleCaption(k));
        text += (text.empty() ? "" : " \u00b7 ") +
                Translator::Fill(on ? "{rule}: on" : "{rule}: off", {{"rule", rule}});
    }
    // Visual is applied once to the joined line, after the pieces were put together with Text and
    // Fill.
    label->text = Translator::Visual(text);
    label->rightToLeft = Translator::RightToLeft();
}

[[gnu::hot]] void BoardSceneMatchEnd::Update() {
    GameManger* manager = GameManger::instance.Get();
    if (done || !manager || !manager->gameOver) {
        return;
    }
    // Set before the work, so later frames skip it whatever the steps below do. It also tells
    // OnDestroy that the match reached its end.
    done = true;
    const std::vector<Object*> slots = GetEngine().FindAllWithTag("rank");
    // Slots beyond the ranked seats are hidden: with two ranks and four slots, slots 2 and 3 go.
    for (std::size_t k = manager->ranks.size(); k < slots.size(); ++k) {
        slots[k]->SetActive(false);
    }
    // Slot k shows rank k, so the tagged slots must come back in the panel's order. The second
    // bound covers a scene with fewer slots than ranks.
    for (std::size_t k = 0; k < manager->ranks.size() && k < slots.size(); ++k) {
        if (const Player* seat = manager->ranks[k].Get()) {
            ShowFigures(*slots[k], *seat);
            // In an online room only this device's own seat is "You".
            MarkHuman(*slots[k], !seat->isAi && manager->PlayedHere(seat));
        }
    }
    if (!manager->ranks.empty()) {
        if (const Player* first = manager->ranks.front().Get()) {
            if (Object* line = GetEngine().FindByName("ResultsWinner", true)) {
                if (auto* label = line->GetComponent<TextLabel>()) {
                    // The stored name is used as it is when there is no display name for it.
                    label->text = WinnerLine(CharacterNames::DisplayName(first->player_name)
                                                 .value_or(first->player_name),
                                             0);
                }
            }
        }
    }
    ShowRules(manager->match.rules);
    // The match is over: it is nobody's turn.
    for (const Handle<Player>& ranked : manager->ranks) {
        if (const Player* seat = ranked.Get(); seat && seat->turn_indicator) {
            seat->turn_indicator->SetActive(false);
        }
    }
    // With no path the work ends here, so a headless run without a report is not ended by this
    // class.
    if (report.empty()) {
        return;
    }
    std::string error;
    const bool written = DataFolder::WriteFileAtomic(report, ReportText(*manager), &error, true);
    if (written) {
        Log::Info("Match report written to " + report);
    } else {
        Log::Error("Match report not written: " + error);
    }
    // The exit code tells the caller whether the report was written: 0 for yes, 1 for no.
    if (GetEngine().Options().headless) {
        GetEngine().Quit(written ? 0 : 1);
    }
}

// Covers a match torn down before Update saw its end. After a normal end done is set and nothing
// is logged, even if the write failed.
void BoardSceneMatchEnd::OnDestroy() {
    if (!done && !report.empty()) {
        Log::Info("Match stopped before its end; no report written to " + report);
    }
}
