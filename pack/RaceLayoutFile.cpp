/*
 * Turns race file text into a checked RaceLayout, or stops at the first problem and leaves its
 * message in error. LoadRaceLayout reads the file and hands the text to ParseRaceLayout, which
 * takes the track, then the speed, then the two tokens with their waypoints. One JsonFileReader
 * carries the file name and error string through the helpers, so a helper that returns false has
 * already reported why and its caller only passes the failure on.
 */
#include "pack/RaceLayoutFile.h"

#include "pack/JsonFileReader.h"

using Json = JsonFileReader::Json;

namespace {

// Indexed by a token's place in the file, so the order here is the order the file must use.
const char* const tokenNames[] = {"Player1", "Player2"};

bool ReadPoint(const Json& j, const std::string& where, RacePoint& point, const JsonFileReader& r) {
    return r.CheckObject(j, where) && r.ReadNumber(j, where, "x", point.x) &&
           r.ReadNumber(j, where, "y", point.y);
}

// The index n must be 0 or 1, which ParseRaceLayout ensures by checking the list size first. On
// failure token may be partly filled and is dropped by the caller.
bool ReadToken(const Json& j, const std::string& where, std::size_t n, RaceToken& token,
               const JsonFileReader& r) {
    if (!r.CheckObject(j, where) || !r.ReadText(j, where, "name", token.name) ||
        !r.ReadAssetPath(j, where, "picture", token.picture))
        return false;
    // If the second entry (n = 1) is named "Player1", the message says tokens[1].name must be
    // "Player2".
    if (token.name != tokenNames[n])
        return r.Fail(r.Member(where, "name"), "must be " + r.Quoted(tokenNames[n]));
    const Json* list = r.NeedNonEmptyList(j, where, "waypoints");
    if (!list)
        return false;
    const std::string at = r.Member(where, "waypoints");
    for (std::size_t i = 0; i < list->size(); ++i) {
        RacePoint point;
        if (!ReadPoint((*list)[i], r.Item(at, i), point, r))
            return false;
        token.waypoints.push_back(point);
    }
    return true;
}

bool ReadPositive(const Json& j, const char* key, float& out, const JsonFileReader& r,
                  const std::string& where = "") {
    if (!r.ReadNumber(j, where, key, out))
        return false;
    // Zero is refused as well as negative values.
    if (out <= 0.0f)
        return r.Fail(r.Member(where, key), "must be greater than 0");
    return true;
}

}  // namespace

std::optional<RaceLayout> ParseRaceLayout(const std::string& text,
                                          const std::string& fileNameForMessages,
                                          std::string& error) {
    const JsonFileReader r(fileNameForMessages, error);
    const std::optional<Json> root = r.ParseObject(text);
    if (!root)
        return std::nullopt;
    RaceLayout layout;
    const Json* track = r.NeedObject(*root, "", "track");
    // The null test must stay first, since the later reads dereference track; the chain stops at
    // the first failure, so error keeps that one.
    if (!track || !r.ReadAssetPath(*track, "track", "picture", layout.trackPicture) ||
        !ReadPositive(*track, "pixelsPerUnit", layout.pixelsPerUnit, r, "track") ||
        !r.ReadNumber(*track, "track", "x", layout.trackCentre.x) ||
        !r.ReadNumber(*track, "track", "y", layout.trackCentre.y) ||
        !ReadPositive(*root, "moveSpeed", layout.moveSpeed, r))
        return std::nullopt;
    const Json* tokens = r.NeedList(*root, "", "tokens");
    if (!tokens)
        return std::nullopt;
    // Both tokenNames[i] in ReadToken and the comparison of tokens 0 and 1 below rely on there
    // being exactly two.
    if (tokens->size() != 2) {
        r.Fail("tokens", "must list 2 tokens, found " + std::to_string(tokens->size()));
        return std::nullopt;
    }
    for (std::size_t i = 0; i < tokens->size(); ++i) {
        RaceToken token;
        if (!ReadToken((*tokens)[i], r.Item("tokens", i), i, token, r))
            return std::nullopt;
        layout.tokens.push_back(std::move(token));
    }
    // With 5 waypoints for the first token and 4 for the second, the second is blamed and the
    // message ends in "tokens[0] (5)".
    if (layout.tokens[0].waypoints.size() != layout.tokens[1].waypoints.size()) {
        r.Fail("tokens[1].waypoints", "must list as many waypoints as tokens[0] (" +
                                          std::to_string(layout.tokens[0].waypoints.size()) + ")");
        return std::nullopt;
    }
    return layout;
}

std::optional<RaceLayout> LoadRaceLayout(const std::string& path, std::string& error) {
    return JsonFileReader::LoadFile(path, error, ParseRaceLayout);
}
