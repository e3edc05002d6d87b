#pragma once

#include <nlohmann/json.hpp>

// Who plays a seat: nobody (the seat is out of the match), a person tapping, or the computer.
enum class SeatKind {
    Off,
    Human,
    Computer,
};

NLOHMANN_JSON_SERIALIZE_ENUM(SeatKind, {
                                           {SeatKind::Off, "off"},
                                           {SeatKind::Human, "human"},
                                           {SeatKind::Computer, "computer"},
                                       })
