/*
 * Plays a room's match from its numbered actions and reveals, which may be offered in any order.
 * Offer stores them, and Advance takes the actions strictly by number, passing each to Step, and
 * rolls on to StepRoll, until a number or a reveal is missing. Devices with the same documents,
 * board and computer choice thus reach the same match. A refused action is noted and still uses up
 * its number, so one bad document does not stop the room.
 */
#include "match/room/RoomReplay.h"

#include <algorithm>

#include "match/room/DiceCommitment.h"
#include "match/rules/ClassicChoice.h"
#include "match/rules/MatchRules.h"

namespace room {

namespace {

// A seat still open when the match is made counts as off, and a seat that is off loses its
// character.
rules::SeatState SeatOfRoom(const RoomSeat& seat) {
    rules::SeatState state;
    state.kind = seat.kind == "human"      ? SeatKind::Human
                 : seat.kind == "computer" ? SeatKind::Computer
                                           : SeatKind::Off;
    state.character = state.kind == SeatKind::Off ? "" : seat.character;
    return state;
}

std::string Name(const Action& action) {
    return "action " + std::to_string(action.n) + " (" + action.kind + " of seat " +
           std::to_string(action.seat + 1) + ")";
}

}  // namespace

RoomReplay::RoomReplay(rules::Board board, Room room, ComputerChoice computer)
    : board(std::move(board)), room(std::move(room)), computer(std::move(computer)) {
    // Calling an empty std::function throws, so an unset choice is replaced at once. The member is
    // named through this because the parameter of the same name has been moved from.
    if (!this->computer) {
        this->computer = [](const rules::Board& b, const rules::Match& m) {
            return rules::ClassicChoice(b, m);
        };
    }
    std::vector<rules::SeatState> seats;
    for (int s = 0; s < RoomSeats; ++s) {
        const RoomSeat& seat = this->room.seats[static_cast<std::size_t>(s)];
        seats.push_back(SeatOfRoom(seat));
        // The seat's commitment from the room document is what its reveal for roll 0 must open.
        commitments[static_cast<std::size_t>(s)] = seat.commit;
    }
    match = rules::NewMatch(this->board, seats);
}

void RoomReplay::Offer(const Action& action) {
    // The first action offered under a number stays. With next at 5, action 3 is ignored as past
    // and action 7 is kept until 5 and 6 are done.
    if (action.room != room.code || action.n < next || actions.contains(action.n)) {
        return;
    }
    actions.emplace(action.n, action);
}

// Reveals of later rolls are kept too, and the first for a roll and seat wins. The seat must
// already be in range, as FromDocument makes sure.
void RoomReplay::Offer(const Reveal& reveal) {
    if (reveal.room != room.code || reveal.roll < rolls) {
        return;
    }
    const int seat = reveal.seat;
    if (room.seats[static_cast<std::size_t>(seat)].kind != "human" ||
        room.seats[static_cast<std::size_t>(seat)].user != reveal.by) {
        Refuse("reveal of seat " + std::to_string(seat + 1) + " for roll " +
                   std::to_string(reveal.roll),
               "written by a device that does not hold the seat");
        return;
    }
    reveals.try_emplace({reveal.roll, seat}, reveal);
}

// A human seat owes a reveal for each roll until it is handed to the computer; computer seats
// never do.
bool RoomReplay::Revealing(int seat) const {
    return room.seats[static_cast<std::size_t>(seat)].kind == "human" &&
           !handed[static_cast<std::size_t>(seat)];
}

bool RoomReplay::ComputerPlayed(int seat) const {
    return room.seats[static_cast<std::size_t>(seat)].kind == "computer" ||
           handed[static_cast<std::size_t>(seat)];
}

// Empty unless the next action is a roll that has arrived. The writer is left out because its
// reveal travels in the roll action itself.
std::vector<int> RoomReplay::MissingReveals() const {
    std::vector<int> missing;
    const auto pending = actions.find(next);
    if (pending == actions.end() || pending->second.kind != "roll") {
        return missing;
    }
    const int writer = room.SeatOf(pending->second.by);
    for (int s = 0; s < RoomSeats; ++s) {
        if (Revealing(s) && s != writer && !HasReveal(rolls, s)) {
            missing.push_back(s);
        }
    }
    return missing;
}

std::string RoomReplay::DiceCheckLine() const {
    if (!diceFaults.empty()) {
        return "Dice check: " + diceFaults.front();
    }
    return "Dice check: all " + std::to_string(verified) + " faces verified";
}

void RoomReplay::Refuse(const std::string& what, const std::string& why) {
    refused.push_back(what + " refused: " + why);
}

// Any seat holder may write for a computer-played seat or one whose time ran out; otherwise a
// seat's own device must. A drop is exempt from the turn order, since the silent seat need not be
// the one to move.
bool RoomReplay::Allowed(const Action& action, std::string* why) const {
    const int writer = room.SeatOf(action.by);
    if (writer < 0) {
        *why = "written by a device without a seat";
        return false;
    }
    if (!ComputerPlayed(action.seat) && !action.timedOut && writer != action.seat) {
        *why = "written by a device that does not hold the seat";
        return false;
    }
    if (match.waiting == rules::Waiting::Over) {
        *why = "the match is over";
        return false;
    }
    if (action.kind != "drop" && action.seat != match.current) {
        *why = "out of turn";
        return false;
    }
    return true;
}

std::vector<AppliedAction> RoomReplay::Advance() {
    std::vector<AppliedAction> applied;
    while (true) {
        // StepRoll may already have applied this number as a drop, so it is passed over rather
        // than applied twice.
        if (consumed.erase(next) > 0) {
            actions.erase(next);
            ++next;
            continue;
        }
        const auto found = actions.find(next);
        if (found == actions.end() || !Step(applied)) {
            break;
        }
        actions.erase(next);
        ++next;
    }
    return applied;
}

// Returns true when the number is used up, be it applied or refused, and false only when a roll
// must wait for reveals. Advance has checked that the action is there.
bool RoomReplay::Step(std::vector<AppliedAction>& applied) {
    const Action action = actions.at(next);
    std::string why;
    if (!Allowed(action, &why)) {
        Refuse(Name(action), why);
        return true;
    }
    if (action.kind == "drop") {
        // The drop must name the roll now awaited and come from another seat's device; a seat
        // already handed over cannot be dropped again.
        if (!Revealing(action.seat) || action.roll != rolls ||
            room.SeatOf(action.by) == action.seat) {
            Refuse(Name(action), "not a seat that can be handed to the computer now");
            return true;
        }
        handed[static_cast<std::size_t>(action.seat)] = true;
        applied.push_back({action, 0, 0, {}});
        return true;
    }
    if (action.kind == "choice") {
        if (match.waiting != rules::Waiting::Choice) {
            Refuse(Name(action), "no choice is awaited");
            return true;
        }
        // The computer's pawn is worked out again here, so a device cannot write a different move
        // for a seat it plays on another's behalf.
        if ((ComputerPlayed(action.seat) || action.timedOut) && action.pawn != ComputerPawn()) {
            Refuse(Name(action), "not the computer's choice");
            return true;
        }
        AppliedAction step{action, 0, 0, {}};
        if (!rules::Choose(board, match, action.pawn, step.events)) {
            Refuse(Name(action), "pawn " + std::to_string(action.pawn) + " cannot move");
            return true;
        }
        applied.push_back(std::move(step));
        return true;
    }
    // Only a roll is left here, as FromDocument lets no other kind through.
    if (match.waiting != rules::Waiting::Roll || action.roll != rolls) {
        Refuse(Name(action), "no such roll is awaited");
        return true;
    }
    return StepRoll(action, applied);
}

// Settles drops, gathers one reveal from each revealing seat, checks them, then draws and applies
// the roll. It may return false after applying drops; they stay applied, and the next call goes on
// from there.
bool RoomReplay::StepRoll(const Action& action, std::vector<AppliedAction>& applied) {
    const int writer = room.SeatOf(action.by);
    // Seats that are gone hand over first: drops written right after this roll for it.
    for (int later = next + 1;; ++later) {
        const auto drop = actions.find(later);
        if (drop == actions.end() || drop->second.kind != "drop" || drop->second.roll != rolls) {
            break;
        }
        const int seat = drop->second.seat;
        // A reveal that has arrived wins over the drop, which then stays in actions for its own
        // turn.
        if (Revealing(seat) && room.SeatOf(drop->second.by) >= 0 &&
            room.SeatOf(drop->second.by) != seat && !HasReveal(rolls, seat) && seat != writer) {
            handed[static_cast<std::size_t>(seat)] = true;
            // Noted so that Advance skips it: for roll 5 with a drop at 6, next goes from 5 to 7.
            consumed.insert(later);
            applied.push_back({drop->second, 0, 0, {}});
        }
    }
    std::vector<std::pair<int, Reveal>> opened;
    for (int s = 0; s < RoomSeats; ++s) {
        if (!Revealing(s)) {
            continue;
        }
        const auto held = reveals.find({rolls, s});
        // A separately written reveal is used before the one inside the roll action.
        if (held != reveals.end()) {
            opened.emplace_back(s, held->second);
        } else if (s == writer) {
            opened.emplace_back(
                s, Reveal{room.code, rolls, s, action.by, action.reveal, action.commit});
        } else {
            return false;  // wait for it, or for its drop
        }
    }
    std::vector<std::string> values;
    bool whole = true;
    for (const auto& [seat, reveal] : opened) {
        auto& commitment = commitments[static_cast<std::size_t>(seat)];
        const bool opens = Opens(reveal.reveal, commitment);
        const bool nextWellFormed = reveal.commit.size() == SecretHexLength;
        if (!opens || !nextWellFormed) {
            whole = false;
            diceFaults.push_back("roll " + std::to_string(rolls + 1) + ": seat " +
                                 std::to_string(seat + 1) +
                                 "'s reveal does not match its commitment");
            // A seat whose reveal fails goes to the computer and its value stays out of the draw,
            // so the roll goes on without it.
            handed[static_cast<std::size_t>(seat)] = true;
            continue;
        }
        // Replaced only after the check, as the new commitment is for the seat's next roll.
        commitment = reveal.commit;
        values.push_back(reveal.reveal);
    }
    const RollDraw draw = DrawFrom(room.code, rolls, values);
    // The preview comes before the roll because Roll needs the pick, and the pick needs the number
    // of pawns that could be brought out.
    const rules::RollPreview preview = rules::PreviewRoll(board, match, draw.drawn, true);
    AppliedAction step{action, draw.drawn, draw.Pick(preview.bringOutChoices), {}};
    if (!rules::Roll(board, match, step.drawn, true, step.pick, step.events)) {
        Refuse(Name(action), "the rules refused the roll");
        return true;
    }
    // A roll with even one failed reveal is not counted as verified.
    verified += whole ? 1 : 0;
    ++rolls;
    // Keys sort by roll first, so the loop can stop at the first reveal that is still needed.
    for (auto it = reveals.begin(); it != reveals.end() && it->first.first < rolls;) {
        it = reveals.erase(it);
    }
    applied.push_back(std::move(step));
    return true;
}

}  // namespace room
