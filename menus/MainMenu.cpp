/*
 * Moves characters between the seats and the pool that the carousel steps through. The pool is two
 * parallel lists in the match manager, portraits and name pictures, and global_index marks the
 * middle entry in both. Start sets up the seats and the first selection; from then on
 * SelectPlayer, DeSelectPlayer and ChangePlayerImage keep the pool, the current seat and the shown
 * widgets in step. Any change to one list must be made to the other at the same position.
 */
#include "menus/MainMenu.h"

#include "match/GameManger.h"
#include "match/UIPlayer.h"
#include "platform/engine/Object.h"
#include "platform/engine/SingleInstance.h"
#include "platform/engine/ui/ImageWidget.h"
#include "platform/engine/ui/SliderWidget.h"
#include "platform/engine/ui/TextLabel.h"
#include "platform/text/RtlShaper.h"

void MainMenu::Awake() {
    SingleInstance<MainMenu>::Claim(this, instance);
}

void MainMenu::Start() {
    // Has to come first, since InitMenu does nothing without the manager. InitMenu in turn hands
    // over the board objects before ChangeBoard needs them.
    gameManger = GameManger::instance;
    InitMenu();
    // The board chosen before (board_index outlives the menu) shows again.
    ChangeBoard();
    // Puts the stored values on the sliders, so it must run before the sliders are read below.
    InitialVandM();
    // The menu plays at the values its sliders show, as the in-match pause does.
    if (volume) {
        ChangeVolume(volume->Value());
    }
    if (music) {
        CHangeMusic(music->Value());
    }
}

void MainMenu::OnDestroy() {
    // Another menu going away must not clear the handle of the live one.
    if (instance.Is(this)) {
        instance = {};
    }
}

void MainMenu::InitMenu() {
    GameManger* manager = gameManger.Get();
    if (!manager) {
        return;
    }
    // The pool is a copy, so taking characters out of it leaves allCharacters whole for the next
    // setup.
    manager->availableCharacters = manager->allCharacters;
    manager->avaialbleCharactersNames = manager->allCharactersNames;
    // Makes both lists equally long, so that an index valid in one is valid in the other even when
    // there are fewer name pictures than portraits.
    manager->avaialbleCharactersNames.resize(manager->availableCharacters.size());
    CarryBoardInfo();
    CarryOnInfo();
    // With six characters and four seats, seats 0 to 3 take characters 0 to 3 and the pool keeps
    // 4, 5. FirstSelect(0) then returns character 0, giving 4, 5, 0 with global_index 2.
    for (UIPlayer* seat : uIPlayers) {
        if (manager->availableCharacters.empty()) {
            break;
        }
        seat->image->sprite = manager->availableCharacters.front();
        seat->char_name = manager->avaialbleCharactersNames.front();
        manager->availableCharacters.erase(manager->availableCharacters.begin());
        manager->avaialbleCharactersNames.erase(manager->avaialbleCharactersNames.begin());
    }
    FirstSelect(0);
    manager->boardUI = board ? board->HandleAs<ImageWidget>() : Handle<ImageWidget>{};
}

void MainMenu::FirstSelect(int index) {
    GameManger* manager = gameManger.Get();
    UIPlayer* seat = Seat(index);
    if (!manager || !seat) {
        return;
    }
    // Also guarantees that the pool isn't empty, which the "size - 1" below relies on.
    AddToPool(*seat);
    currentPlayer = seat;
    // Set before ShowMiddle, which writes the portrait to the seat at playerIndex.
    manager->playerIndex = index;
    highlight->sprite = seat->highlight;
    const std::size_t last = manager->availableCharacters.size() - 1;
    ShowMiddle(last);
    auto* shaper = midText->Owner()->GetComponent<RtlShaper>();
    if (shaper) {
        shaper->SetTarget(midText);
    }
    FirstSelectCharcaterName(manager->availableCharacters[last]->name);
    if (shaper) {
        shaper->SetSourceText(midText->text);
    }
    ShowPreviews(last);
    manager->global_index = static_cast<int>(last);
    AnimateCurrentPlayer();
}

void MainMenu::SelectPlayer(int index) {
    GameManger* manager = gameManger.Get();
    UIPlayer* seat = Seat(index);
    // A seat that is off holds no character: selecting it would give it one that then
    // belongs to nobody once the mark moves on.
    if (!manager || !seat || !seat->isActive || !currentPlayer) {
        return;
    }
    StopAnimatingcurrentPlayer();
    auto& pool = manager->availableCharacters;
    auto& names = manager->avaialbleCharactersNames;
    // The old current seat keeps its character, so that entry leaves the pool and the new seat's
    // joins at the end. From 4, 5, 0 at position 2, selecting the seat that holds 1 gives 4, 5, 1;
    // had the carousel stood on 5, the result would be 4, 0, 1.
    const int at = manager->global_index;
    if (at >= 0 && static_cast<std::size_t>(at) < pool.size()) {
        pool.erase(pool.begin() + at);
        names.erase(names.begin() + at);
    }
    // A blank seat has nothing to add; ShowMiddle gives it the pool's last entry instead.
    if (!ShowsBlank(*seat)) {
        AddToPool(*seat);
    }
    if (pool.empty()) {
        return;
    }
    currentPlayer = seat;
    manager->playerIndex = index;
    highlight->sprite = seat->highlight;
    const std::size_t last = pool.size() - 1;
    ShowMiddle(last);
    SelectCharcaterName(pool[last]->name);
    ShowPreviews(last);
    manager->global_index = static_cast<int>(last);
    ShowKind();
    AnimateCurrentPlayer();
}

// The seat must already be off when it is the current one, or the search below could select it
// again.
void MainMenu::DeSelectPlayer(int index) {
    UIPlayer* seat = Seat(index);
    GameManger* manager = gameManger.Get();
    if (!manager || !seat) {
        return;
    }
    // For the current seat this adds a second entry of its character; SelectPlayer then erases the
    // one at global_index and a single entry remains.
    if (!ShowsBlank(*seat)) {
        AddToPool(*seat);
    }
    if (seat == currentPlayer) {
        for (std::size_t k = 0; k < uIPlayers.size(); ++k) {
            if (uIPlayers[k]->isActive) {
                SelectPlayer(static_cast<int>(k));
                break;
            }
        }
    } else {
        // Selecting the same seat again moves its own character to the end and refreshes the
        // previews, which may now include the returned one.
        SelectPlayer(manager->playerIndex);
    }
    // Comes last because AddToPool and SelectPlayer above still read the seat's picture.
    seat->image->sprite = manager->blank;
    seat->char_name = nullptr;
}

void MainMenu::ChangePlayerImage(int direction) {
    GameManger* manager = gameManger.Get();
    if (!manager || !currentPlayer) {
        return;
    }
    // Computed as int so that an empty pool gives -1 instead of wrapping to a huge unsigned
    // number. In a pool of three at position 2, +1 is refused and -1 leads to 1.
    const int last = static_cast<int>(manager->availableCharacters.size()) - 1;
    if ((direction == -1 && manager->global_index <= 0) ||
        (direction == 1 && manager->global_index >= last) || (direction != -1 && direction != 1)) {
        return;
    }
    manager->global_index += direction;
    const auto k = static_cast<std::size_t>(manager->global_index);
    ShowMiddle(k);
    SelectCharcaterName(manager->availableCharacters[k]->name);
    ShowPreviews(k);
}

UIPlayer* MainMenu::Seat(int index) const {
    if (index < 0 || static_cast<std::size_t>(index) >= uIPlayers.size()) {
        return nullptr;
    }
    return uIPlayers[static_cast<std::size_t>(index)];
}

bool MainMenu::ShowsBlank(const UIPlayer& seat) const {
    const GameManger* manager = gameManger.Get();
    const SpritePtr& shown = seat.image->sprite;
    return !shown || (manager && shown == manager->blank);
}

void MainMenu::ShowHolder(ImageWidget* preview, bool shown) {
    if (Object* holder = preview->Owner()->Parent()) {
        holder->SetActive(shown);
    }
}

// Needs k inside the pool and a valid playerIndex; neither is checked here.
void MainMenu::ShowMiddle(std::size_t k) {
    GameManger* manager = gameManger.Get();
    const SpritePtr& portrait = manager->availableCharacters[k];
    const SpritePtr& name = manager->avaialbleCharactersNames[k];
    midImage->sprite = portrait;
    midName->sprite = name;
    UIPlayer* seat = Seat(manager->playerIndex);
    seat->image->sprite = portrait;
    seat->char_name = name;
}

// Testing k + 1 against the size avoids subtracting from an unsigned zero. In a pool of one both
// holders are hidden.
void MainMenu::ShowPreviews(std::size_t k) {
    const auto& pool = gameManger->availableCharacters;
    ShowHolder(leftImage, k > 0);
    if (k > 0) {
        leftImage->sprite = pool[k - 1];
    }
    ShowHolder(rightImage, k + 1 < pool.size());
    if (k + 1 < pool.size()) {
        rightImage->sprite = pool[k + 1];
    }
}

// Copies from the seat without changing it, so the caller must see to it that no other seat can
// pick the same character while this one keeps it.
void MainMenu::AddToPool(const UIPlayer& seat) {
    GameManger* manager = gameManger.Get();
    manager->availableCharacters.push_back(seat.image->sprite);
    manager->avaialbleCharactersNames.push_back(seat.char_name);
}
