/*
 * Moves a computer seat on to its next level and logs it; a seat that is absent, off or human
 * stays unchanged.
 */
#include <string>

#include "match/UIPlayer.h"
#include "match/rules/ComputerLevel.h"
#include "menus/MainMenu.h"
#include "platform/engine/Log.h"

void MainMenu::StepLevel(int index) {
    UIPlayer* seat = Seat(index);
    if (!seat || !seat->isActive || seat->isPlayer) {
        return;
    }
    seat->level = rules::NextLevel(seat->level);
    // Indices start at 0 but the log counts from 1, so index 0 is logged as seat 1.
    Log::Info("Seat " + std::to_string(index + 1) + " plays " + rules::LevelName(seat->level));
}
