#pragma once

#include <functional>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "match/room/RoomDocuments.h"
#include "match/rules/Board.h"
#include "match/rules/Match.h"
#include "match/rules/MatchEvent.h"

namespace room {

// One action as applied: what it was, the face and pick its reveals gave (rolls) and what
// the rules made of it.
struct AppliedAction {
    Action action;
    int drawn = 0;
    int pick = 0;
    rules::MatchEvents events;
};

// A room's match on one device, computed from the room's documents alone. Documents arrive in
// any order (the feed, a re-read after a conflict, a rejoin that reads them all); actions are
// applied strictly in their numbers' order, each checked first: its seat is the one to move
// and its writer holds that seat (the computer's seats and seats whose time ran out are
// played by any seated device, but only as the computer would play them), a choice is a
// legal pawn, every reveal of a roll opens its commitment. An action that fails a check is
// refused on every device alike, and its number passes to the next.
class RoomReplay {
public:
    // The computer's choice for the seat to move (a level's hook; Classic by default).
    using ComputerChoice = std::function<int(const rules::Board&, const rules::Match&)>;

    // The room as started (its seats fixed).
    RoomReplay(rules::Board board, Room room, ComputerChoice computer = {});

    // Take in a document of the room; one already held is ignored.
    void Offer(const Action& action);
    void Offer(const Reveal& reveal);
    // Apply every action that can be applied now, in order.
    std::vector<AppliedAction> Advance();

    const Room& Seats() const { return room; }
    const rules::Board& Board() const { return board; }
    const rules::Match& Match() const { return match; }
    // The number the next action takes.
    int NextNumber() const { return next; }
    // The number of the roll awaited next (from 0).
    int NextRoll() const { return rolls; }
    // Whether a seat's device takes part in every roll (a human seat not handed over).
    bool Revealing(int seat) const;
    // Whether a seat is played by the computer (a computer seat, or handed over).
    bool ComputerPlayed(int seat) const;
    // The commitment a seat's next reveal must open.
    const std::string& CommitmentOf(int seat) const {
        return commitments[static_cast<std::size_t>(seat)];
    }
    // Whether a seat's reveal for a roll is held.
    bool HasReveal(int roll, int seat) const { return reveals.contains({roll, seat}); }
    // The seats whose reveal the pending roll action still lacks (empty when none is pending).
    std::vector<int> MissingReveals() const;
    // The computer's choice now.
    int ComputerPawn() const { return computer(board, match); }

    // Each refused document with its reason, in the order found.
    const std::vector<std::string>& Refused() const { return refused; }
    // Faces whose every reveal was checked, and each reveal that did not open its commitment.
    int VerifiedFaces() const { return verified; }
    const std::vector<std::string>& DiceFaults() const { return diceFaults; }
    // The results panel's line: every face verified, or the first that was not.
    std::string DiceCheckLine() const;

private:
    bool Allowed(const Action& action, std::string* why) const;
    // Apply action `next`: true when it was used up (applied or refused), false to wait.
    bool Step(std::vector<AppliedAction>& applied);
    bool StepRoll(const Action& action, std::vector<AppliedAction>& applied);
    void Refuse(const std::string& what, const std::string& why);

    rules::Board board;
    Room room;
    ComputerChoice computer;
    rules::Match match;
    int next = 1;
    int rolls = 0;
    std::vector<bool> handed = std::vector<bool>(RoomSeats, false);
    std::vector<std::string> commitments = std::vector<std::string>(RoomSeats);
    std::map<int, Action> actions;
    std::map<std::pair<int, int>, Reveal> reveals;
    // Drops applied ahead of the numbers they were written at.
    std::set<int> consumed;
    std::vector<std::string> refused;
    int verified = 0;
    std::vector<std::string> diceFaults;
};

}  // namespace room
