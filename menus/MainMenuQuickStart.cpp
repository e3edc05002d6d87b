#include "match/UIPlayer.h"
#include "menus/MainMenu.h"

void MainMenu::PlayTheComputer() {
    const int seats = static_cast<int>(uIPlayers.size());
    for (int i = 0; i < seats; ++i) {
        UIPlayer* seat = uIPlayers[static_cast<std::size_t>(i)];
        if (!seat) {
            continue;
        }
        if (!seat->isActive) {
            // Made current, with the kind it had when it was turned off.
            ToggleOn(i);
        } else {
            SelectPlayer(i);
        }
        if (i == 0) {
            TogglePlayer();
        } else {
            ToggleAI();
        }
    }
    if (seats > 0) {
        SelectPlayer(0);
    }
    ShowKind();
}
