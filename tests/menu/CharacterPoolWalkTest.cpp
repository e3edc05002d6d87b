/*
 * Taps random menu controls and checks after each step that the menu and the match manager still
 * agree. One function compares the character pool, the four seats, the carousel, the switches, the
 * seat counts and the board widget and returns the faults as text; another lists the controls to
 * tap. The walk runs once per seed. The central rule is that a character is either in the pool or
 * on an active seat, except the current seat's, which stays in the pool at global_index.
 */
#include <gtest/gtest.h>

#include <map>
#include <random>
#include <sstream>

#include "match/CharacterNames.h"
#include "menus/BoardChoice.h"
#include "platform/engine/ui/SwitchWidget.h"
#include "platform/engine/ui/TextLabel.h"
#include "tests/menu/MenuFixture.h"

namespace {

// What must hold between any two taps, as one message per fault (empty when all hold).
std::string BrokenInvariants(const MenuFixture& f) {
    std::ostringstream faults;
    const GameManger& gm = f.Manager();
    const MainMenu& menu = f.Menu();
    const auto& pool = gm.availableCharacters;
    // Returns at once, because the loop below reads both lists at the same index.
    if (pool.size() != gm.avaialbleCharactersNames.size()) {
        faults << "the pool's two lists differ in length; ";
        return faults.str();
    }
    for (std::size_t k = 0; k < pool.size(); ++k) {
        if (gm.avaialbleCharactersNames[k]->name != pool[k]->name + "_name") {
            faults << "pool entry " << k << " has another character's name picture; ";
        }
    }
    // Each character exactly once: held by a seat that is on and not current, or in the pool.
    std::map<std::string, int> holders;
    int humans = 0;
    int computers = 0;
    for (int i = 0; i < 4; ++i) {
        const UIPlayer& seat = f.Seat(i);
        if (!seat.isActive) {
            if (f.Shown(i) != gm.blank->name || seat.char_name) {
                faults << "seat " << i << " is off but shows " << f.Shown(i) << "; ";
            }
            continue;
        }
        (seat.isPlayer ? humans : computers) += 1;
        // The current seat's character is still in the pool and is counted there; counting the
        // seat too would make it 2 instead of 1.
        if (&seat != menu.currentPlayer) {
            ++holders[f.Shown(i)];
        }
        if (!seat.char_name || seat.char_name->name != f.Shown(i) + "_name") {
            faults << "seat " << i << " shows another character's name picture; ";
        }
    }
    for (const SpritePtr& portrait : pool) {
        ++holders[portrait->name];
    }
    for (const SpritePtr& character : gm.allCharacters) {
        // Looking up a missing name adds it with 0, so a lost character is reported as held 0
        // times.
        if (holders[character->name] != 1) {
            faults << character->name << " is held " << holders[character->name] << " times; ";
        }
    }
    // After the loop above each listed character has an entry, so a larger map means that some
    // other name is held.
    if (holders.size() != gm.allCharacters.size()) {
        faults << "a character outside the list is held; ";
    }
    const UIPlayer* current = menu.currentPlayer;
    const int at = gm.global_index;
    // The order of the branches matters: current is tested before it is used, and the index is
    // tested for being below 0 before the cast to an unsigned type and before it reads the pool.
    if (!current || !current->isActive) {
        faults << "the current seat is not a seat that is on; ";
    } else if (at < 0 || static_cast<std::size_t>(at) >= pool.size() ||
               current->image->sprite != pool[static_cast<std::size_t>(at)]) {
        faults << "the current seat's character is not at global_index " << at << "; ";
    } else {
        const std::string& key = pool[static_cast<std::size_t>(at)]->name;
        if (menu.midImage->sprite != pool[static_cast<std::size_t>(at)] ||
            menu.midText->text != CharacterNames::DisplayName(key)) {
            faults << "the carousel's middle does not show " << key << "; ";
        }
        // The two switches must be opposites: for a human seat, player on and ai off.
        if (menu.player->IsOn() != current->isPlayer || menu.ai->IsOn() == current->isPlayer) {
            faults << "the switches do not show the current seat's kind; ";
        }
        if (menu.highlight->sprite != current->highlight) {
            faults << "the frame is not the current seat's; ";
        }
    }
    if (gm.numberOfPlayers != humans || gm.numberOfAI != computers) {
        faults << "counts " << gm.numberOfPlayers << "+" << gm.numberOfAI << " for " << humans
               << " human and " << computers << " computer seats on; ";
    }
    if (humans + computers < 2 || humans + computers > 4) {
        faults << humans + computers << " seats are on; ";
    }
    int boardsShown = 0;
    for (Object* board : menu.allBoardsObj) {
        boardsShown += board->ActiveSelf() ? 1 : 0;
    }
    const auto* chosen =
        menu.allBoardsObj[static_cast<std::size_t>(gm.board_index)]->GetComponent<BoardChoice>();
    if (boardsShown != 1 || menu.board->sprite != chosen->thumbnail) {
        faults << "the board widget does not show the board of the carousel; ";
    }
    return faults.str();
}

// Every control of the menu that changes a choice.
std::vector<std::string> Controls() {
    std::vector<std::string> names = {"CharacterPrev",  "CharacterNext", "HumanSwitch",
                                      "ComputerSwitch", "BoardPrev",     "BoardNext",
                                      "VolumeSlider",   "MusicSlider"};
    for (const char* c : {"Red", "Green", "Blue", "Yellow"}) {
        // Four seats with four parts give 16 names, 24 with the eight above.
        for (const char* part : {"-Card", "-On", "-Off", "-Portrait"}) {
            names.push_back(std::string("MenuSeat-") + c + part);
        }
    }
    return names;
}

class CharacterPoolWalk : public testing::TestWithParam<std::uint64_t> {};

TEST_P(CharacterPoolWalk, EveryTapKeepsThePoolTheSeatsAndTheCountsInStep) {
    MenuFixture f;
    ASSERT_EQ(BrokenInvariants(f), "");
    const std::vector<std::string> controls = Controls();
    // A fixed seed repeats the same choices on one standard library, so a failing walk can be run
    // again.
    std::mt19937 random(static_cast<std::mt19937::result_type>(GetParam()));
    std::uniform_int_distribution<std::size_t> pick(0, controls.size() - 1);
    std::string walk;
    int taps = 0;
    for (int step = 0; step < 1500; ++step) {
        const std::string& control = controls[pick(random)];
        // A control that is hidden now (the on control of a seat that is on) takes no tap.
        if (f.Tap(control)) {
            ++taps;
            walk += control + " ";
        }
        const std::string faults = BrokenInvariants(f);
        // Prints the last 300 characters of the walk; the size test keeps the unsigned subtraction
        // from wrapping when it is shorter.
        ASSERT_EQ(faults, "") << "after " << taps << " taps; the last: "
                              << walk.substr(walk.size() > 300 ? walk.size() - 300 : 0);
    }
    // More than 900 of the 1500 steps must hit a control that takes the tap, or the walk would
    // prove little.
    EXPECT_GT(taps, 900);
}

INSTANTIATE_TEST_SUITE_P(Seeds, CharacterPoolWalk, testing::Values(1u, 2u, 3u, 20261224u));

}  // namespace
