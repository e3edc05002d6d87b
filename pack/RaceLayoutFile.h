#pragma once

#include <optional>
#include <string>
#include <vector>

// A point of the race scene in world units (+y up, depth 0).
struct RacePoint {
    float x = 0.0f;
    float y = 0.0f;
};

// One token of the race: its object name, its picture and the path it walks.
struct RaceToken {
    // "Player1" or "Player2".
    std::string name;
    // Picture relative to the assets folder.
    std::string picture;
    // The path, first to last.
    std::vector<RacePoint> waypoints;
};

// The race scene as the race file describes it.
struct RaceLayout {
    // The track picture, relative to the assets folder.
    std::string trackPicture;
    // Pixels of the track picture per world unit.
    float pixelsPerUnit = 100.0f;
    // Where the centre of the track picture lies.
    RacePoint trackCentre;
    // Walking speed of the tokens, world units per second.
    float moveSpeed = 1.0f;
    // Player 1's token, then player 2's.
    std::vector<RaceToken> tokens;
};

// Read and check a race file; on failure returns nullopt and sets error to
// "<file name>: <entry>: <problem>".
std::optional<RaceLayout> LoadRaceLayout(const std::string& path, std::string& error);

// Check race file text; fileNameForMessages starts every error message.
std::optional<RaceLayout> ParseRaceLayout(const std::string& text,
                                          const std::string& fileNameForMessages,
                                          std::string& error);
