/*
 * Brings a saved match back onto the board. Start holds the drawing and begins a routine that, a
 * frame later, gets the save through Load, turns its seats into player choices and hands them to
 * the match manager with the board picture. Load checks the save against the board's shape and the
 * game's data first, and the routine touches the seats only once a save has passed.
 */
#include "scenes/board/BoardSceneResume.h"

#include <algorithm>

#include "audio/PlayerTalk.h"
#include "match/GameManger.h"
#include "match/MatchSaveFile.h"
#include "match/rules/MatchCheck.h"
#include "platform/engine/Assets.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "scenes/ManagerObjects.h"
#include "scenes/board/BoardSceneDieCue.h"

// Squares are numbered in the order the seats' routes first meet them, not by their place in the
// data. Routes over squares 7, 3 and then 3, 9 become 0, 1 and 1, 2: a shared square keeps one
// number across seats. The safe list is filled in the same order, so its entry n describes square
// n.
rules::Board BoardSceneResume::ShapeOf(const SceneData& data) {
    rules::Board shape;
    std::vector<std::size_t> numbered;
    for (const BoardSeat& seat : data.board.seats) {
        rules::Board::Seat entry;
        for (std::size_t square : seat.waypoints) {
            auto found = std::find(numbered.begin(), numbered.end(), square);
            if (found == numbered.end()) {
                numbered.push_back(square);
                found = numbered.end() - 1;
            }
            entry.route.push_back(static_cast<int>(found - numbered.begin()));
        }
        entry.pawns = seat.pawns;
        entry.sixMax = data.game.SixMax;
        shape.seats.push_back(std::move(entry));
    }
    for (std::size_t square : numbered) {
        // A waypoint beyond the board's square list counts as not safe rather than being read.
        shape.safe.push_back(square < data.board.squares.size() && data.board.squares[square].safe);
    }
    return shape;
}

std::optional<MatchSave> BoardSceneResume::Load(MatchSaveFile& file, const SceneData& data,
                                                bool* missing) {
    std::string why;
    std::optional<std::string> text = file.Read(&why);
    // No text and no reason means the file is missing; no text with a reason means the read
    // failed. The same test on the reason decides below whether the save is refused.
    if (missing) {
        *missing = !text && why.empty();
    }
    std::optional<MatchSave> save;
    if (text) {
        save = MatchSave::FromText(*text, &why);
    }
    if (save && rules::CheckMatch(ShapeOf(data), save->match, &why) && save->Fits(&why)) {
        if (save->board >= static_cast<int>(data.game.boards.size())) {
            why = "it names board " + std::to_string(save->board) + ", which the game lacks";
        }
        for (const rules::SeatState& seat : save->match.seats) {
            // The check on the reason keeps an earlier one from being overwritten, so the log
            // names the first problem found. A seat out of play is not held to a known character.
            if (seat.InPlay() && why.empty() && !data.game.FindCharacter(seat.character)) {
                why = "it names the character \"" + seat.character + "\", which the game lacks";
            }
        }
        if (why.empty()) {
            return save;
        }
    }
    // Reached with a reason, whether from reading, parsing or checking, the file is removed, so a
    // later attempt does not meet the same broken save.
    if (!why.empty()) {
        Log::Error("Saved match " + file.Path() + " refused (" + why + "); removed");
        file.Remove();
    }
    return std::nullopt;
}

void BoardSceneResume::Start() {
    // The match is restored next frame: until then the screen keeps what it showed.
    GetEngine().HoldDrawing();
    StartRoutine(ResumeMatch());
}

Routine BoardSceneResume::ResumeMatch() {
    // The restore relies on the seats, dice and squares having run their own start steps.
    co_await NextFrame{};
    GameManger* manager = GameManger::instance.Get();
    if (!manager) {
        Log::Error("Board scene: no match manager to resume the match with");
        co_return;
    }
    // Carried in by the menu's "Continue" rather than asked for on the command line.
    const bool fromMenu = manager->resumeRequested;
    // Cleared before loading, so the request is spent even if the save turns out missing or
    // refused.
    manager->resumeRequested = false;
    MatchSaveFile& file = manager->SavedMatch();
    bool missing = false;
    std::optional<MatchSave> save = Load(file, *data, &missing);
    if (!save) {
        if (missing) {
            Log::Error("No saved match to resume in " + file.Path());
        }
        // The menu shows no "Continue" once the save is gone; a resume run has nothing to do.
        if (fromMenu) {
            manager->LoadMainScene();
        } else {
            GetEngine().Quit(1);
        }
        co_return;
    }
    Assets& assets = GetEngine().GetAssets();
    std::vector<PlayerInfo> choices;
    manager->numberOfPlayers = 0;
    manager->numberOfAI = 0;
    for (const rules::SeatState& seat : save->match.seats) {
        PlayerInfo info;
        info.kind = seat.kind;
        info.level = seat.level;
        if (seat.InPlay()) {
            info.playerName = seat.character;
            // Load has already refused a save whose seat in play names an unknown character, so
            // the lookup finds one here.
            info.image = assets.LoadSprite(data->game.FindCharacter(seat.character)->portrait, 256);
        }
        // Each saved seat adds an entry, in play or not, so the choices stay index for index with
        // the save's seats.
        choices.push_back(std::move(info));
    }
    const std::string& board = data->game.boards[static_cast<std::size_t>(save->board)].picture;
    manager->board_sprite = assets.LoadSprite(board);
    manager->ResumeMatch(seats, *save, choices, manager->board_sprite);
    for (PlayerTalk* toggle : GetEngine().FindComponents<PlayerTalk>(true)) {
        toggle->ShowVoice();
    }
    for (BoardSceneDieCue* cue : GetEngine().FindComponents<BoardSceneDieCue>(true)) {
        cue->TakeCount();
    }
}
