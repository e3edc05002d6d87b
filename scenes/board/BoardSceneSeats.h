#pragma once

#include <optional>
#include <string>
#include <vector>

#include "match/rules/ComputerLevel.h"
#include "match/rules/SeatKind.h"

// One seat of a match started straight on the board: off, or a human or computer with a
// character (and a computer with its level).
struct SeatChoice {
    SeatKind kind = SeatKind::Off;
    // The character key.
    std::string character;
    // How the computer plays the seat.
    rules::ComputerLevel level = rules::ComputerLevel::Classic;

    // The seat takes part.
    bool On() const { return kind != SeatKind::Off; }
};

// The `--seats` text: four comma-separated entries `off`, `human:KEY`, or `ai:KEY` with an
// optional level `ai:KEY:easy|classic|strong` (classic when not given).
class BoardSceneSeats {
public:
    // Number of seats on the board.
    static constexpr int seatCount = 4;

    // The seats a --seats list asks for, checked against the known character keys; an empty
    // list gives four human seats with the first four characters. Nothing, with the reason
    // in error, when the list is not valid.
    static std::optional<std::vector<SeatChoice>> Parse(const std::string& list,
                                                        const std::vector<std::string>& characters,
                                                        std::string* error);
};
