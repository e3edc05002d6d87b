/*
 * Passes the main menu's controls on to the match manager, the functions in SoundSliders and the
 * character name label. The manager is fetched through its handle on each use, and the methods
 * that call it directly do nothing when there is none. The carousel's position is kept in the
 * manager, not here: a step changes it there, and ChangeBoard then picks the picture from it.
 */
#include "match/CharacterNames.h"
#include "match/GameManger.h"
#include "match/UIPlayer.h"
#include "menus/BoardChoice.h"
#include "menus/MainMenu.h"
#include "menus/SoundSliders.h"
#include "platform/engine/Log.h"
#include "platform/engine/Object.h"
#include "platform/engine/ui/ImageWidget.h"
#include "platform/engine/ui/TextLabel.h"
#include "platform/text/RtlShaper.h"

void MainMenu::SelectCharcaterName(const std::string& englishName) {
    Log::Info(englishName);
    std::optional<std::string> name = CharacterNames::DisplayName(englishName);
    if (!name || !midText) {
        return;
    }
    // The name goes to the shaper as source text and the label itself is not written here; without
    // a shaper the label keeps what it shows.
    if (auto* shaper = midText->Owner()->GetComponent<RtlShaper>()) {
        shaper->SetSourceText(*name);
    }
}

void MainMenu::FirstSelectCharcaterName(const std::string& englishName) {
    Log::Info(englishName);
    std::optional<std::string> name = CharacterNames::DisplayName(englishName);
    if (!name || !midText) {
        return;
    }
    midText->text = *name;
}

void MainMenu::CarryOnInfo() {
    GameManger* manager = gameManger.Get();
    if (!manager) {
        return;
    }
    // Emptied first, so that handing over again replaces the seats and does not add them twice.
    manager->uIPlayers.clear();
    for (UIPlayer* seat : uIPlayers) {
        manager->uIPlayers.push_back(seat->HandleAs<UIPlayer>());
    }
}

void MainMenu::CarryBoardInfo() {
    GameManger* manager = gameManger.Get();
    if (!manager) {
        return;
    }
    manager->allBoardsObj.clear();
    manager->allBoards.clear();
    for (Object* shown : allBoardsObj) {
        manager->allBoardsObj.push_back(shown->GetHandle());
        const auto* choice = shown->GetComponent<BoardChoice>();
        // A board without a BoardChoice still adds an empty picture, so that position k means the
        // same board in both lists.
        manager->allBoards.push_back(choice ? choice->picture : nullptr);
    }
}

void MainMenu::StartGAme() {
    if (GameManger* manager = gameManger.Get()) {
        manager->StartGame();
    }
}

void MainMenu::ChangeBoard() {
    GameManger* manager = gameManger.Get();
    if (!manager) {
        return;
    }
    // The manager acts first and board_index is read after it, so any change it makes to the index
    // counts below.
    manager->ChangeBoard();
    // The board widget shows the board the carousel stopped at: the board the match uses.
    const int at = manager->board_index;
    if (board && at >= 0 && static_cast<std::size_t>(at) < allBoardsObj.size()) {
        if (auto* choice =
                allBoardsObj[static_cast<std::size_t>(at)]->GetComponent<BoardChoice>()) {
            board->sprite = choice->thumbnail ? choice->thumbnail : choice->picture;
        }
    }
}

void MainMenu::ChangeBoardDirection(int d) {
    if (GameManger* manager = gameManger.Get()) {
        // No limit is applied here: a step of -1 from board 0 hands -1 to ChangeBoard.
        manager->board_index += d;
        ChangeBoard();
    }
}

void MainMenu::GoToWebPage(const std::string& url) {
    if (GameManger* manager = gameManger.Get()) {
        manager->GoToWebPage(url);
    }
}

void MainMenu::ExitGame() {
    if (GameManger* manager = gameManger.Get()) {
        manager->ExitGame();
    }
}

void MainMenu::InitialVandM() {
    SoundSliders::InitialVandM(gameManger.Get(), volume, music);
}

void MainMenu::SetVolumeAndMusic() {
    SoundSliders::SetVolumeAndMusic(gameManger.Get(), volume, music);
}

void MainMenu::ChangeVolume(float v) {
    SoundSliders::ChangeVolume(v);
}

void MainMenu::CHangeMusic(float v) {
    SoundSliders::CHangeMusic(v);
}
