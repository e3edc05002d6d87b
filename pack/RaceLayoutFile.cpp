/*
 * Turns race file text into a RaceLayout and refuses files that break the scene's rules. Both
 * entry points hand over to DataFile, which fills the struct through the from_json overloads here:
 * the track first, then the speed, then the two tokens through Token.
 */
#include "pack/RaceLayoutFile.h"

#include "pack/DataFile.h"

using Json = DataFile::Json;

// Declared ahead of Token, whose get_to on the waypoints has to find this conversion.
void from_json(const Json& j, RacePoint& point);

namespace {

const char* const tokenNames[] = {"Player1", "Player2"};

// Token n of the race.
RaceToken Token(const Json& j, std::size_t n) {
    RaceToken token;
    token.name = DataFile::Text(j, "name");
    token.picture = DataFile::AssetPath(j, "picture");
    // The order is fixed: entry 0 must be Player1 and entry 1 Player2, so swapped tokens are
    // refused.
    if (token.name != tokenNames[n])
        DataFile::Refuse(j["name"], "must be " + DataFile::Quoted(tokenNames[n]));
    DataFile::List(j, "waypoints", true).get_to(token.waypoints);
    return token;
}

}  // namespace

void from_json(const Json& j, RacePoint& point) {
    point.x = DataFile::Number(j, "x");
    point.y = DataFile::Number(j, "y");
}

void from_json(const Json& j, RaceLayout& layout) {
    const Json& track = DataFile::Object(DataFile::Member(j, "track"));
    layout.trackPicture = DataFile::AssetPath(track, "picture");
    layout.pixelsPerUnit = DataFile::Positive(track, "pixelsPerUnit");
    // The centre's x and y sit in the track object itself, so the whole object is read as a point.
    track.get_to(layout.trackCentre);
    layout.moveSpeed = DataFile::Positive(j, "moveSpeed");
    const Json& tokens = DataFile::List(j, "tokens");
    // Has to come before the loop, because Token uses the index to look into the two-entry
    // tokenNames.
    if (tokens.size() != 2)
        DataFile::Refuse(tokens, "must list 2 tokens, found " + std::to_string(tokens.size()));
    for (std::size_t i = 0; i < tokens.size(); ++i)
        layout.tokens.push_back(Token(tokens[i], i));
    if (layout.tokens[0].waypoints.size() != layout.tokens[1].waypoints.size())
        DataFile::Refuse(tokens[1]["waypoints"],
                         "must list as many waypoints as tokens[0] (" +
                             std::to_string(layout.tokens[0].waypoints.size()) + ")");
}

std::optional<RaceLayout> ParseRaceLayout(const std::string& text,
                                          const std::string& fileNameForMessages,
                                          std::string& error) {
    return DataFile::Parse<RaceLayout>(text, fileNameForMessages, error);
}

std::optional<RaceLayout> LoadRaceLayout(const std::string& path, std::string& error) {
    return DataFile::Load<RaceLayout>(path, error);
}
