/*
 * Turns the game data's JSON text into a GameData value, or into one message giving the file, the
 * place and the problem. LoadGameData reads the bytes and hands them to ParseGameData, which runs
 * one reader per section in a chain that ends at the first failure. The readers are built from
 * small checks that return false or a null pointer, and those results travel straight up while the
 * text waits in the shared error string. A half-filled GameData therefore never reaches a caller.
 * CheckCharacterVoices is a later pass over finished data, comparing it with a list of voice set
 * keys.
 */
#include "menus/GameDataFile.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>

using Json = nlohmann::json;

// ReadPictures demands each of these under "pictures.ui". A file may carry further keys there,
// which are kept too. The order here decides which missing key is reported first.
const std::vector<std::string> GameDataUiKeys = {
    "button",     "button_round", "panel",      "slider_track", "slider_fill", "slider_knob",
    "switch_on",  "switch_off",   "arrow_left", "arrow_right",  "icon_pause",  "icon_music",
    "icon_sound", "icon_talk",    "icon_mute",  "icon_close",   "app_icon"};

// These are the exact, case-sensitive keys in the JSON, and their order fixes the index in the
// per-seat lists: the "Blue" entry ends up at index 2 wherever the file puts it.
static const char* const SeatColors[] = {"Red", "Green", "Blue", "Yellow"};
// Four seats and at least one more to choose from in the carousel.
static constexpr std::size_t MinCharacters = 5;

// The result is false in every case, so a bool reader can end with "return Fail(...)", while a
// pointer reader ignores it and returns nullptr. With file "g.json" and where "boards[1].name" the
// message starts "g.json: boards[1].name: "; an empty where means the document's root and drops
// the middle part.
static bool Fail(const std::string& file, const std::string& where, const std::string& what,
                 std::string& error) {
    error = where.empty() ? file + ": " + what : file + ": " + where + ": " + what;
    return false;
}

// Members of the root come with an empty where and must not get a leading dot: "" and "volume"
// give "volume", "pictures" and "ui" give "pictures.ui".
static std::string Member(const std::string& where, const std::string& key) {
    return where.empty() ? key : where + "." + key;
}

// Positions in messages count from zero, so the second board is "boards[1]".
static std::string Item(const std::string& where, std::size_t i) {
    return where + "[" + std::to_string(i) + "]";
}

static std::string Quoted(const std::string& s) {
    return "\"" + s + "\"";
}

// The pointer leads into obj itself and is good only while that document lives unchanged. A key
// holding JSON null counts as present here; judging the value's type is left to the caller. On
// nullptr the message is already written.
static const Json* Need(const Json& obj, const std::string& where, const char* key,
                        const std::string& file, std::string& error) {
    auto it = obj.find(key);
    if (it == obj.end()) {
        Fail(file, where, "missing " + Quoted(key), error);
        return nullptr;
    }
    return &*it;
}

// Adds a type check to Need: wantArray asks for a list, otherwise for an object. A missing key is
// reported at the parent, a wrong type at the member itself, as in "pictures.ui: must be an
// object".
static const Json* NeedKind(const Json& obj, const std::string& where, const char* key,
                            bool wantArray, const std::string& file, std::string& error) {
    const Json* v = Need(obj, where, key, file, error);
    if (v && (wantArray ? !v->is_array() : !v->is_object())) {
        Fail(file, Member(where, key), wantArray ? "must be a list" : "must be an object", error);
        return nullptr;
    }
    return v;
}

// A path inside the assets folder: relative, and never climbing out of it.
static bool IsAssetPath(const std::string& p) {
    // Refusing backslashes anywhere leaves '/' as the one separator the split below has to know.
    if (p.empty() || p.front() == '/' || p.find('\\') != std::string::npos)
        return false;
    std::istringstream parts(p);
    std::string part;
    // Whole parts are compared, not substrings: "ui/../x.png" fails on "..", "ui//x.png" fails on
    // the empty part, and "ui/..x.png" passes.
    while (std::getline(parts, part, '/'))
        if (part == ".." || part.empty())
            return false;
    return true;
}

// Takes the value itself and its full place, so list items, map entries and plain members can
// share it. The output is written only after the check has passed.
static bool CheckPath(const Json& v, const std::string& at, std::string& out,
                      const std::string& file, std::string& error) {
    // The type test has to come first: get<std::string>() on another type throws a type_error, and
    // ParseGameData catches parse errors alone.
    if (!v.is_string() || !IsAssetPath(v.get<std::string>()))
        return Fail(file, at, "must be a path inside the assets folder", error);
    out = v.get<std::string>();
    return true;
}

static bool ReadPath(const Json& obj, const std::string& where, const char* key, std::string& out,
                     const std::string& file, std::string& error) {
    const Json* v = Need(obj, where, key, file, error);
    return v && CheckPath(*v, Member(where, key), out, file, error);
}

// One character is enough, even a space; only the empty string and values that aren't strings are
// refused.
static bool ReadText(const Json& obj, const std::string& where, const char* key, std::string& out,
                     const std::string& file, std::string& error) {
    const Json* v = Need(obj, where, key, file, error);
    if (!v)
        return false;
    if (!v->is_string() || v->get<std::string>().empty())
        return Fail(file, Member(where, key), "must be a non-empty text", error);
    out = v->get<std::string>();
    return true;
}

// The length must match count exactly, since a list that is too long is as wrong as one that is
// too short.
static bool ReadPathList(const Json& obj, const std::string& where, const char* key,
                         std::size_t count, std::vector<std::string>& out, const std::string& file,
                         std::string& error) {
    const Json* list = NeedKind(obj, where, key, true, file, error);
    if (!list)
        return false;
    std::string at = Member(where, key);
    if (list->size() != count)
        return Fail(file, at,
                    "must list " + std::to_string(count) + " pictures, found " +
                        std::to_string(list->size()),
                    error);
    // Sized before the loop so that out[i] exists for CheckPath to write into. If an item fails,
    // the later ones stay empty, which does no harm because the whole GameData is then dropped.
    out.resize(count);
    for (std::size_t i = 0; i < count; ++i)
        if (!CheckPath((*list)[i], Item(at, i), out[i], file, error))
            return false;
    return true;
}

// Walks SeatColors instead of the object's own keys. The result is therefore in seat order
// whatever the file's order, each colour is required, and other keys are ignored.
static bool ReadPerSeat(const Json& obj, const std::string& where, const char* key,
                        std::vector<std::string>& out, const std::string& file,
                        std::string& error) {
    const Json* map = NeedKind(obj, where, key, false, file, error);
    if (!map)
        return false;
    out.clear();
    for (const char* colour : SeatColors) {
        // The new string is added first so that ReadPath can fill it in place; the list doesn't
        // grow while that reference is in use.
        out.emplace_back();
        if (!ReadPath(*map, Member(where, key), colour, out.back(), file, error))
            return false;
    }
    return true;
}

static bool ReadVolume(const Json& obj, const char* key, float& out, const std::string& file,
                       std::string& error) {
    const Json* v = Need(obj, "", key, file, error);
    if (!v)
        return false;
    // Whole numbers count as numbers, so 0 and 1 are accepted as well as 0.5. The range is tested
    // on the double, before the value is narrowed to float, and both ends belong to it.
    if (!v->is_number() || !(v->get<double>() >= 0.0 && v->get<double>() <= 1.0))
        return Fail(file, key, "must be a number from 0 to 1", error);
    out = v->get<float>();
    return true;
}

// Appends to data.characters, so it expects that list to be empty on entry.
static bool ReadCharacters(const Json& root, GameData& data, const std::string& file,
                           std::string& error) {
    const Json* list = NeedKind(root, "", "characters", true, file, error);
    if (!list)
        return false;
    if (list->size() < MinCharacters)
        return Fail(file, "characters",
                    "needs at least " + std::to_string(MinCharacters) + " characters, found " +
                        std::to_string(list->size()),
                    error);
    for (std::size_t i = 0; i < list->size(); ++i) {
        const Json& j = (*list)[i];
        std::string at = Item("characters", i);
        if (!j.is_object())
            return Fail(file, at, "must be an object", error);
        CharacterData c;
        if (!ReadText(j, at, "key", c.key, file, error) ||
            !ReadPath(j, at, "portrait", c.portrait, file, error) ||
            !ReadPath(j, at, "namePicture", c.namePicture, file, error))
            return false;
        // The new character isn't in the list yet, so the search sees only the ones before it and
        // the later twin gets the blame: keys A, B, A are reported at "characters[2].key".
        if (data.FindCharacter(c.key))
            return Fail(file, at + ".key", "duplicate character " + Quoted(c.key), error);
        data.characters.push_back(c);
    }
    return true;
}

// Works like ReadCharacters, except that one board is enough and that the names already seen are
// kept in a local set.
static bool ReadBoards(const Json& root, GameData& data, const std::string& file,
                       std::string& error) {
    const Json* list = NeedKind(root, "", "boards", true, file, error);
    if (!list)
        return false;
    if (list->empty())
        return Fail(file, "boards", "must list at least one board", error);
    std::set<std::string> names;
    for (std::size_t i = 0; i < list->size(); ++i) {
        const Json& j = (*list)[i];
        std::string at = Item("boards", i);
        if (!j.is_object())
            return Fail(file, at, "must be an object", error);
        BoardChoiceData b;
        if (!ReadText(j, at, "name", b.name, file, error) ||
            !ReadPath(j, at, "picture", b.picture, file, error) ||
            !ReadPath(j, at, "thumbnail", b.thumbnail, file, error))
            return false;
        // insert() reports false in its second member when the name was already there, so a single
        // call both tests and records it.
        if (!names.insert(b.name).second)
            return Fail(file, at + ".name", "duplicate board " + Quoted(b.name), error);
        data.boards.push_back(b);
    }
    return true;
}

// Everything under "pictures" is read in a fixed order: lists and single pictures first, then the
// "particles", "ui" and "ads" objects. The first problem in that order is the one reported.
static bool ReadPictures(const Json& root, GameData& data, const std::string& file,
                         std::string& error) {
    const Json* p = NeedKind(root, "", "pictures", false, file, error);
    if (!p)
        return false;
    const std::string at = "pictures";
    if (!ReadPathList(*p, at, "diceFaces", 6, data.diceFaces, file, error) ||
        !ReadPathList(*p, at, "rankBadges", 4, data.rankBadges, file, error) ||
        !ReadPerSeat(*p, at, "pawns", data.pawns, file, error) ||
        !ReadPath(*p, at, "highlight", data.highlight, file, error) ||
        !ReadPath(*p, at, "uniqueHighlight", data.uniqueHighlight, file, error) ||
        !ReadPath(*p, at, "turnIndicator", data.turnIndicator, file, error))
        return false;
    const Json* particles = NeedKind(*p, at, "particles", false, file, error);
    if (!particles ||
        !ReadPath(*particles, at + ".particles", "hop", data.hopParticle, file, error) ||
        !ReadPath(*particles, at + ".particles", "capture", data.captureParticle, file, error) ||
        !ReadPath(*particles, at + ".particles", "finish", data.finishParticle, file, error))
        return false;
    const Json* ui = NeedKind(*p, at, "ui", false, file, error);
    if (!ui)
        return false;
    // Each entry in the file is checked, even one that GameDataUiKeys doesn't name, so a bad path
    // under an extra key fails the load. The index operator creates the map entry before its path
    // is checked; on failure it disappears with the rest of data.
    for (auto it = ui->begin(); it != ui->end(); ++it)
        if (!CheckPath(*it, at + ".ui." + it.key(), data.ui[it.key()], file, error))
            return false;
    // Runs after the copy because it looks in data.ui, where by now each key present in the file
    // has an entry.
    for (const std::string& key : GameDataUiKeys)
        if (!data.ui.count(key))
            return Fail(file, at + ".ui", "missing " + Quoted(key), error);
    const Json* ads = NeedKind(*p, at, "ads", false, file, error);
    return ads && ReadPath(*ads, at + ".ads", "fullscreen", data.fullscreenAdvert, file, error) &&
           ReadPath(*ads, at + ".ads", "banner", data.bannerAdvert, file, error);
}

static bool ReadSettings(const Json& root, GameData& data, const std::string& file,
                         std::string& error) {
    const Json* six = Need(root, "", "SixMax", file, error);
    if (!six)
        return false;
    // Compared as long long so that a number too large for int is refused before the narrowing
    // below can change it. 1000 passes and 1001 doesn't; 6.0 is refused too, because JSON numbers
    // with a fraction part are not stored as integers.
    if (!six->is_number_integer() || six->get<long long>() < 1 || six->get<long long>() > 1000)
        return Fail(file, "SixMax", "must be a whole number from 1 to 1000", error);
    data.SixMax = six->get<int>();
    const Json* debug = Need(root, "", "isDebuging", file, error);
    if (!debug)
        return false;
    if (!debug->is_boolean())
        return Fail(file, "isDebuging", "must be true or false", error);
    data.isDebuging = debug->get<bool>();
    return ReadVolume(root, "volume", data.volume, file, error) &&
           ReadVolume(root, "music", data.music, file, error);
}

// The result points into the characters list, so adding to or removing from that list can leave it
// dangling. Keys must match exactly, case included, and an unknown key gives nullptr.
const CharacterData* GameData::FindCharacter(const std::string& key) const {
    for (const CharacterData& c : characters)
        if (c.key == key)
            return &c;
    return nullptr;
}

// Repeated paths are kept and a field that was never set appears as an empty string, so a caller
// needing distinct files must sort that out. The smallest data that parses gives 58 entries: 11
// single paths, 10 from five characters, 2 from one board, 18 from the four lists and 17 from the
// ui map.
std::vector<std::string> GameData::AllPaths() const {
    std::vector<std::string> paths = {blank,          highlight,        uniqueHighlight,
                                      turnIndicator,  hopParticle,      captureParticle,
                                      finishParticle, fullscreenAdvert, bannerAdvert,
                                      uiFont,         uiBoldFont};
    for (const CharacterData& c : characters) {
        paths.push_back(c.portrait);
        paths.push_back(c.namePicture);
    }
    for (const BoardChoiceData& b : boards) {
        paths.push_back(b.picture);
        paths.push_back(b.thumbnail);
    }
    // Looping over pointers avoids copying the four lists.
    for (const auto* list : {&seatFrames, &diceFaces, &rankBadges, &pawns})
        paths.insert(paths.end(), list->begin(), list->end());
    for (const auto& [name, path] : ui)
        paths.push_back(path);
    return paths;
}

// The file name is used in messages alone; nothing is opened here. The result is empty on failure,
// with the reason in error.
std::optional<GameData> ParseGameData(const std::string& text,
                                      const std::string& fileNameForMessages, std::string& error) {
    const std::string& file = fileNameForMessages;
    Json root;
    try {
        root = Json::parse(text);
    } catch (const Json::parse_error& e) {
        Fail(file, "", std::string("not valid JSON: ") + e.what(), error);
        return std::nullopt;
    }
    // Valid JSON can also be a bare list or number, and the section readers look up members by
    // key.
    if (!root.is_object()) {
        Fail(file, "", "must be a JSON object", error);
        return std::nullopt;
    }
    GameData data;
    // Declared ahead of the chain because it is assigned in the middle of it and used by the two
    // font reads that follow.
    const Json* fonts = nullptr;
    // The && operators stop at the first failure, so error holds the message of the earliest
    // section that failed. The pointers the readers pass around lead into root, which lives until
    // this function returns, while data holds its own copies of the strings.
    bool ok = ReadCharacters(root, data, file, error) &&
              ReadPath(root, "", "blank", data.blank, file, error) &&
              ReadPerSeat(root, "", "seatFrames", data.seatFrames, file, error) &&
              ReadSettings(root, data, file, error) && ReadBoards(root, data, file, error) &&
              ReadPictures(root, data, file, error) &&
              (fonts = NeedKind(root, "", "fonts", false, file, error)) != nullptr &&
              ReadPath(*fonts, "fonts", "ui", data.uiFont, file, error) &&
              ReadPath(*fonts, "fonts", "uiBold", data.uiBoldFont, file, error);
    if (!ok)
        return std::nullopt;
    // Drops any message the caller's string still held from an earlier attempt.
    error.clear();
    return data;
}

std::optional<GameData> LoadGameData(const std::string& path, std::string& error) {
    // Messages carry the bare file name: "data/g.json" gives "g.json". Without a slash
    // find_last_of returns npos, and adding 1 wraps it to 0, which keeps the whole path.
    std::string name = path.substr(path.find_last_of('/') + 1);
    // Binary mode hands the bytes to the parser without newline translation.
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = name + ": cannot be read (" + path + ")";
        return std::nullopt;
    }
    std::ostringstream text;
    text << in.rdbuf();
    return ParseGameData(text.str(), name, error);
}

// Each character needs a voice set with exactly its key; voice sets without a character are
// accepted. It stops at the first character lacking one, and on success leaves error as it was,
// unlike ParseGameData.
bool CheckCharacterVoices(const GameData& data, const std::vector<std::string>& voiceSetKeys,
                          const std::string& fileNameForMessages, std::string& error) {
    for (std::size_t i = 0; i < data.characters.size(); ++i) {
        const std::string& key = data.characters[i].key;
        if (std::find(voiceSetKeys.begin(), voiceSetKeys.end(), key) == voiceSetKeys.end())
            return Fail(fileNameForMessages, Item("characters", i) + ".key",
                        "character " + Quoted(key) + " has no voice set", error);
    }
    return true;
}
