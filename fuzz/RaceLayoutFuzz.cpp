// Race files of any content: a clear error naming the file, or two tokens on paths of one
// length whose numbers are finite.
#include <cmath>
#include <cstddef>
#include <cstdint>

#include "fuzz/FuzzCheck.h"
#include "pack/RaceLayoutFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto race = ParseDataFile(data, size, "race.json", ParseRaceLayout);
    if (!race) {
        return 0;
    }
    Require(std::isfinite(race->pixelsPerUnit) && race->pixelsPerUnit > 0, "picture density");
    Require(std::isfinite(race->moveSpeed) && race->moveSpeed > 0, "walking speed");
    Require(std::isfinite(race->trackCentre.x) && std::isfinite(race->trackCentre.y),
            "track position");
    Require(race->tokens.size() == 2, "two tokens");
    Require(!race->tokens[0].waypoints.empty() &&
                race->tokens[0].waypoints.size() == race->tokens[1].waypoints.size(),
            "paths of one length");
    for (const RaceToken& token : race->tokens) {
        for (const RacePoint& point : token.waypoints) {
            Require(std::isfinite(point.x) && std::isfinite(point.y), "waypoint position");
        }
    }
    return 0;
}
