#pragma once

#include <string>

#include "match/rules/SeatStats.h"
#include "platform/engine/Behaviour.h"

class GameManger;
class Object;
class Player;

// Watches for the end of the match: tidies the board and the results panel (turn indicators
// and slots without a seat hide, each seat's figures shown),
// writes the match report when one is asked for and, in a headless run, ends the program.
class BoardSceneMatchEnd : public Behaviour {
public:
    // File the report goes to; empty for none.
    std::string report;

    // The report of a finished match as JSON text.
    static std::string ReportText(const GameManger& manager);
    // The results panel's two lines of a seat's figures: rolls and sixes, then captures made
    // and suffered and the turns lost to no legal move.
    static std::string RollsLine(const SeatStats& stats);
    static std::string CapturesLine(const SeatStats& stats);
    // The line that names a seat's finish: "Tovrine finishes first!" (place 0 is the first).
    static std::string WinnerLine(const std::string& name, std::size_t place);

    // Acts once, in the first frame after the match is over.
    void Update() override;
    // Says in the log when a match with a report to write ends unfinished (a stop, a quit).
    void OnDestroy() override;

private:
    static void ShowFigures(Object& slot, const Player& seat);
    // Shows the mark of a human seat's row, or hides it.
    static void MarkHuman(Object& slot, bool human);

    bool done = false;
};
