#pragma once

#include <optional>
#include <string>
#include <vector>

// One seat of a match started straight on the board: off, or a human or computer with a
// character.
struct SeatChoice {
    // The seat takes part.
    bool on = false;
    // Played by the computer.
    bool ai = false;
    // The character key.
    std::string character;
};

// The `--seats` text: four comma-separated entries `off`, `human:KEY` or `ai:KEY`.
class BoardSceneSeats {
public:
    // Number of seats on the board.
    static constexpr int seatCount = 4;

    // The seats a --seats value asks for, checked against the known character keys; an empty
    // value gives four human seats with the first four characters. Nothing, with the reason
    // in error, when the value is not valid.
    static std::optional<std::vector<SeatChoice>> Parse(const std::string& spec,
                                                        const std::vector<std::string>& characters,
                                                        std::string* error);
};
