#pragma once

#include <string>
#include <vector>

#include "match/room/DiceCommitment.h"
#include "match/room/RoomDocuments.h"
#include "match/room/RoomReplay.h"
#include "match/rules/ClassicChoice.h"
#include "match/rules/FourSeatBoard.h"

// A room of devices played on the protocol alone: each device's key, and the documents an
// honest device writes at each step.
struct RoomPlay {
    room::Room room;
    std::vector<std::string> keys;

    // A started room "ABCDEF" with these seat kinds ("human" seats get devices d0, d1...).
    explicit RoomPlay(const std::vector<std::string>& kinds) {
        room.code = "ABCDEF";
        room.owner = "d0";
        room.state = "playing";
        for (std::size_t s = 0; s < kinds.size(); ++s) {
            room::RoomSeat& seat = room.seats[s];
            seat.kind = kinds[s];
            seat.character = "tovrine";
            keys.push_back(room::NewDeviceKey());
            if (seat.kind == "human") {
                seat.user = "d" + std::to_string(s);
                seat.commit = room::Commitment(Secret(static_cast<int>(s), 0));
            }
        }
    }
    std::string Secret(int seat, int k) const {
        return room::SecretFor(keys[static_cast<std::size_t>(seat)], room.code, seat, k);
    }
    // Seat s's reveal for roll r (its r-th reveal, as it reveals at every roll).
    room::Reveal RevealOf(int seat, int roll) const {
        return {room.code,
                roll,
                seat,
                room.seats[static_cast<std::size_t>(seat)].user,
                Secret(seat, roll),
                room::Commitment(Secret(seat, roll + 1))};
    }
    // The next action as the honest device writing it would: the seat to move rolls or
    // chooses (the computer's pawn, as the load tool's players do), written by the seat's
    // holder or, for a computer seat, by the owner.
    room::Action NextAction(const room::RoomReplay& replay) const {
        const auto& match = replay.Match();
        room::Action action;
        action.room = room.code;
        action.n = replay.NextNumber();
        action.seat = match.current;
        action.by = replay.ComputerPlayed(action.seat)
                        ? room.owner
                        : room.seats[static_cast<std::size_t>(action.seat)].user;
        if (match.waiting == rules::Waiting::Choice) {
            action.kind = "choice";
            action.pawn = replay.ComputerPawn();
        } else {
            action.kind = "roll";
            action.roll = replay.NextRoll();
            const int writer = room.SeatOf(action.by);
            action.reveal = Secret(writer, action.roll);
            action.commit = room::Commitment(Secret(writer, action.roll + 1));
        }
        return action;
    }
};
