/*
 * Converts the game data file into a GameData, refusing it at the first entry that breaks a rule.
 * Loading or parsing asks the library for a GameData, which calls the conversion here; that fills
 * the lists and paths section by section, and the character and board entries go through
 * conversions of their own. A refusal is an exception that leaves all of these at once, so a
 * half-filled GameData is never returned. The check of characters against voice sets is separate
 * and runs on data already loaded.
 */
#include "pack/GameDataFile.h"

#include <algorithm>
#include <set>

#include "match/PlayersColors.h"
#include "pack/DataFile.h"

using Json = DataFile::Json;

// Each name listed here must be in the file's pictures.ui object, so adding one makes files
// without it fail to load. The file may hold further names; they are kept too.
const std::vector<std::string> GameDataUiKeys = {
    "button",     "button_round", "panel",      "slider_track", "slider_fill", "slider_knob",
    "switch_on",  "switch_off",   "arrow_left", "arrow_right",  "icon_pause",  "icon_music",
    "icon_sound", "icon_talk",    "icon_mute",  "icon_close",   "icon_add",    "icon_web",
    "icon_race",  "app_icon",     "die_glow",   "no_move",      "badge_human", "badge_computer",
    "seat_empty", "count_2",      "count_3",    "count_4"};

// Declared ahead of the get<CharacterData>() and get<BoardChoiceData>() calls below, because the
// library looks for from_json when those are instantiated. They stay outside the unnamed
// namespace, beside their types, where argument-dependent lookup finds them.
void from_json(const Json& j, CharacterData& character);
void from_json(const Json& j, BoardChoiceData& board);

namespace {

// Four seats and at least one more to choose from in the carousel.
constexpr std::size_t MinCharacters = 5;

// The count must match exactly, as callers use the position as the meaning: with diceFaces, entry
// 0 is face 1 and entry 5 is face 6.
std::vector<std::string> PathList(const Json& object, const char* key, std::size_t count) {
    const Json& list = DataFile::List(object, key);
    if (list.size() != count)
        DataFile::Refuse(list, "must list " + std::to_string(count) + " pictures, found " +
                                   std::to_string(list.size()));
    std::vector<std::string> paths;
    for (const Json& path : list)
        paths.push_back(DataFile::AssetPath(path));
    return paths;
}

// One picture per seat, keyed by colour name, kept in seat order.
std::vector<std::string> PerSeat(const Json& object, const char* key) {
    const Json& map = DataFile::Object(DataFile::Member(object, key));
    std::vector<std::string> paths;
    // The order comes from this loop, not from the order of names in the file. All four colours
    // are required; other names in the object are ignored.
    for (PlayersColors colour :
         {PlayersColors::Red, PlayersColors::Green, PlayersColors::Blue, PlayersColors::Yellow})
        paths.push_back(DataFile::AssetPath(map, ColorName(colour).c_str()));
    return paths;
}

float Volume(const Json& object, const char* key) {
    const Json& v = DataFile::Member(object, key);
    // Both ends are allowed. The test is on the double, before narrowing, so 1.00000001 is refused
    // although it would round to 1 as a float.
    if (!v.is_number() || !(v.get<double>() >= 0.0 && v.get<double>() <= 1.0))
        DataFile::Refuse(v, "must be a number from 0 to 1");
    return v.get<float>();
}

void ReadCharacters(const Json& root, GameData& data) {
    const Json& list = DataFile::List(root, "characters");
    if (list.size() < MinCharacters)
        DataFile::Refuse(list, "needs at least " + std::to_string(MinCharacters) +
                                   " characters, found " + std::to_string(list.size()));
    for (const Json& entry : list) {
        CharacterData c = entry.get<CharacterData>();
        // Looks among the characters stored so far, so each one must be added before the next is
        // read. The later of two equal keys is the one reported, e.g. characters[3].key.
        if (data.FindCharacter(c.key))
            DataFile::Refuse(entry["key"], "duplicate character " + DataFile::Quoted(c.key));
        data.characters.push_back(std::move(c));
    }
}

void ReadBoards(const Json& root, GameData& data) {
    const Json& list = DataFile::List(root, "boards");
    if (list.empty())
        DataFile::Refuse(list, "must list at least one board");
    std::set<std::string> names;
    for (const Json& entry : list) {
        BoardChoiceData b = entry.get<BoardChoiceData>();
        // The set takes a copy of the name, which leaves b whole for the move below.
        if (!names.insert(b.name).second)
            DataFile::Refuse(entry["name"], "duplicate board " + DataFile::Quoted(b.name));
        data.boards.push_back(std::move(b));
    }
}

void ReadPictures(const Json& root, GameData& data) {
    const Json& p = DataFile::Object(DataFile::Member(root, "pictures"));
    data.diceFaces = PathList(p, "diceFaces", 6);
    data.rankBadges = PathList(p, "rankBadges", 4);
    data.pawns = PerSeat(p, "pawns");
    data.highlight = DataFile::AssetPath(p, "highlight");
    data.uniqueHighlight = DataFile::AssetPath(p, "uniqueHighlight");
    data.turnIndicator = DataFile::AssetPath(p, "turnIndicator");
    const Json& particles = DataFile::Object(DataFile::Member(p, "particles"));
    data.hopParticle = DataFile::AssetPath(particles, "hop");
    data.captureParticle = DataFile::AssetPath(particles, "capture");
    data.finishParticle = DataFile::AssetPath(particles, "finish");
    const Json& ui = DataFile::Object(DataFile::Member(p, "ui"));
    // An iterator is used because the loop needs the member's name as well as its value. Every
    // value must be an asset path, even under a name that is not in GameDataUiKeys.
    for (auto it = ui.begin(); it != ui.end(); ++it)
        data.ui[it.key()] = DataFile::AssetPath(*it);
    // Runs after the copy above, since it looks in data.ui; a gap is reported at pictures.ui.
    for (const std::string& key : GameDataUiKeys)
        if (!data.ui.count(key))
            DataFile::Refuse(ui, "missing " + DataFile::Quoted(key));
    const Json& ads = DataFile::Object(DataFile::Member(p, "ads"));
    data.fullscreenAdvert = DataFile::AssetPath(ads, "fullscreen");
    data.bannerAdvert = DataFile::AssetPath(ads, "banner");
}

// A web address the browser opens as a page: an http or https address, nothing else; empty
// when the game has no page.
std::string WebPage(const Json& root) {
    const Json& given = DataFile::Member(root, "webPage");
    // An empty text means no page and has to be accepted before Text, which refuses empty ones.
    // The member itself is still required.
    if (given.is_string() && given.get_ref<const std::string&>().empty())
        return {};
    std::string url = DataFile::Text(root, "webPage");
    // rfind with position 0 can match only at the start, so the scheme must come first. The
    // comparison is case-sensitive: capitals in the scheme are refused.
    const bool web = url.rfind("https://", 0) == 0 || url.rfind("http://", 0) == 0;
    if (!web || url.find_first_of(" \t\r\n") != std::string::npos)
        DataFile::Refuse(root["webPage"], "must be an http or https address");
    return url;
}

}  // namespace

void from_json(const Json& j, CharacterData& character) {
    character.key = DataFile::Text(j, "key");
    character.portrait = DataFile::AssetPath(j, "portrait");
    character.namePicture = DataFile::AssetPath(j, "namePicture");
}

void from_json(const Json& j, BoardChoiceData& board) {
    board.name = DataFile::Text(j, "name");
    board.picture = DataFile::AssetPath(j, "picture");
    board.thumbnail = DataFile::AssetPath(j, "thumbnail");
}

// The library passes in a freshly made GameData, so the lists start empty, as the appending
// readers need. Every field is required in the file, so the defaults in the struct do not stand in
// for missing members. The order of the calls decides which of several problems is reported.
void from_json(const Json& j, GameData& data) {
    ReadCharacters(j, data);
    data.blank = DataFile::AssetPath(j, "blank");
    data.seatFrames = PerSeat(j, "seatFrames");
    data.SixMax = DataFile::WholeNumber(j, "SixMax", 1, 1000);
    data.isDebuging = DataFile::Flag(j, "isDebuging");
    data.volume = Volume(j, "volume");
    data.music = Volume(j, "music");
    ReadBoards(j, data);
    ReadPictures(j, data);
    const Json& fonts = DataFile::Object(DataFile::Member(j, "fonts"));
    data.uiFont = DataFile::AssetPath(fonts, "ui");
    data.uiBoldFont = DataFile::AssetPath(fonts, "uiBold");
    data.webPage = WebPage(j);
}

// The pointer leads into characters, so it is valid only until that vector changes or this
// GameData goes away.
const CharacterData* GameData::FindCharacter(const std::string& key) const {
    for (const CharacterData& c : characters)
        if (c.key == key)
            return &c;
    return nullptr;
}

std::vector<std::string> GameData::AllPaths() const {
    // A new path field must be added here by hand, or it will not be in the result. webPage is
    // left out because it is an address, not a file. Repeated paths are kept. The smallest
    // accepted file, with 5 characters, 1 board and the 28 interface names, gives 11 + 10 + 2 + 18
    // + 28 = 69 paths.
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
    // Goes over pointers, so the four lists are not copied just to be read.
    for (const auto* list : {&seatFrames, &diceFaces, &rankBadges, &pawns})
        paths.insert(paths.end(), list->begin(), list->end());
    for (const auto& [name, path] : ui)
        paths.push_back(path);
    return paths;
}

std::optional<GameData> ParseGameData(const std::string& text,
                                      const std::string& fileNameForMessages, std::string& error) {
    return DataFile::Parse<GameData>(text, fileNameForMessages, error);
}

std::optional<GameData> LoadGameData(const std::string& path, std::string& error) {
    return DataFile::Load<GameData>(path, error);
}

bool CheckCharacterVoices(const GameData& data, const std::vector<std::string>& voiceSetKeys,
                          const std::string& fileNameForMessages, std::string& error) {
    for (std::size_t i = 0; i < data.characters.size(); ++i) {
        const std::string& key = data.characters[i].key;
        // Voice sets that no character uses are not a problem; only the other direction is
        // checked.
        if (std::find(voiceSetKeys.begin(), voiceSetKeys.end(), key) == voiceSetKeys.end()) {
            // The document is gone by now, so the entry's path is written by hand in the same form
            // as the loader's messages. On success error is left as it was.
            error = fileNameForMessages + ": characters[" + std::to_string(i) +
                    "].key: character " + DataFile::Quoted(key) + " has no voice set";
            return false;
        }
    }
    return true;
}
