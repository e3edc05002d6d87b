#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "match/MatchSave.h"
#include "match/rules/Board.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/Routine.h"

class MatchSaveFile;
class Player;
struct SceneData;

// Puts the saved match back on a board scene opened to resume it: once every object of the
// scene has started, the save is read, checked and restored, and the match goes on from the
// point of rest it was saved at. A save that is missing or broken ends a run asked to resume,
// or goes back to the main menu when the menu's "Continue" asked.
class BoardSceneResume : public Behaviour {
public:
    // The board's seats in seating order.
    std::vector<Player*> seats;
    // The pictures and data the save's choices name.
    std::shared_ptr<const SceneData> data;

    // Restores the match on the next frame.
    void Start() override;

    // The board the game data describes, as the rules see it.
    static rules::Board ShapeOf(const SceneData& data);
    // The saved match in the file, if it is one this board can resume. A broken one is refused
    // with one log line and removed; a missing one gives nothing with nothing logged, and
    // sets missing when asked.
    static std::optional<MatchSave> Load(MatchSaveFile& file, const SceneData& data,
                                         bool* missing = nullptr);

private:
    Routine ResumeMatch();
};
