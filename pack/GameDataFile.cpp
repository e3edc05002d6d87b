#include "pack/GameDataFile.h"

#include <algorithm>
#include <set>

#include "match/PlayersColors.h"
#include "pack/JsonFileReader.h"

using Json = JsonFileReader::Json;

const std::vector<std::string> GameDataUiKeys = {
    "button",     "button_round", "panel",      "slider_track", "slider_fill", "slider_knob",
    "switch_on",  "switch_off",   "arrow_left", "arrow_right",  "icon_pause",  "icon_music",
    "icon_sound", "icon_talk",    "icon_mute",  "icon_close",   "icon_add",    "icon_web",
    "icon_race",  "app_icon",     "die_glow",   "no_move",      "badge_human", "badge_computer",
    "seat_empty", "count_2",      "count_3",    "count_4"};

// Four seats and at least one more to choose from in the carousel.
static constexpr std::size_t MinCharacters = 5;

static bool ReadPathList(const Json& obj, const std::string& where, const char* key,
                         std::size_t count, std::vector<std::string>& out,
                         const JsonFileReader& r) {
    const Json* list = r.NeedList(obj, where, key);
    if (!list)
        return false;
    std::string at = r.Member(where, key);
    if (list->size() != count)
        return r.Fail(at, "must list " + std::to_string(count) + " pictures, found " +
                              std::to_string(list->size()));
    out.resize(count);
    for (std::size_t i = 0; i < count; ++i)
        if (!r.CheckAssetPath((*list)[i], r.Item(at, i), out[i]))
            return false;
    return true;
}

// One picture per seat, keyed by colour name, kept in seat order.
static bool ReadPerSeat(const Json& obj, const std::string& where, const char* key,
                        std::vector<std::string>& out, const JsonFileReader& r) {
    const Json* map = r.NeedObject(obj, where, key);
    if (!map)
        return false;
    out.clear();
    for (PlayersColors colour :
         {PlayersColors::Red, PlayersColors::Green, PlayersColors::Blue, PlayersColors::Yellow}) {
        out.emplace_back();
        if (!r.ReadAssetPath(*map, r.Member(where, key), ColorName(colour).c_str(), out.back()))
            return false;
    }
    return true;
}

static bool ReadVolume(const Json& obj, const char* key, float& out, const JsonFileReader& r) {
    const Json* v = r.Need(obj, "", key);
    if (!v)
        return false;
    if (!v->is_number() || !(v->get<double>() >= 0.0 && v->get<double>() <= 1.0))
        return r.Fail(key, "must be a number from 0 to 1");
    out = v->get<float>();
    return true;
}

static bool ReadCharacters(const Json& root, GameData& data, const JsonFileReader& r) {
    const Json* list = r.NeedList(root, "", "characters");
    if (!list)
        return false;
    if (list->size() < MinCharacters)
        return r.Fail("characters", "needs at least " + std::to_string(MinCharacters) +
                                        " characters, found " + std::to_string(list->size()));
    for (std::size_t i = 0; i < list->size(); ++i) {
        const Json& j = (*list)[i];
        std::string at = r.Item("characters", i);
        CharacterData c;
        if (!r.CheckObject(j, at) || !r.ReadText(j, at, "key", c.key) ||
            !r.ReadAssetPath(j, at, "portrait", c.portrait) ||
            !r.ReadAssetPath(j, at, "namePicture", c.namePicture))
            return false;
        if (data.FindCharacter(c.key))
            return r.Fail(at + ".key", "duplicate character " + r.Quoted(c.key));
        data.characters.push_back(c);
    }
    return true;
}

static bool ReadBoards(const Json& root, GameData& data, const JsonFileReader& r) {
    const Json* list = r.NeedList(root, "", "boards");
    if (!list)
        return false;
    if (list->empty())
        return r.Fail("boards", "must list at least one board");
    std::set<std::string> names;
    for (std::size_t i = 0; i < list->size(); ++i) {
        const Json& j = (*list)[i];
        std::string at = r.Item("boards", i);
        BoardChoiceData b;
        if (!r.CheckObject(j, at) || !r.ReadText(j, at, "name", b.name) ||
            !r.ReadAssetPath(j, at, "picture", b.picture) ||
            !r.ReadAssetPath(j, at, "thumbnail", b.thumbnail))
            return false;
        if (!names.insert(b.name).second)
            return r.Fail(at + ".name", "duplicate board " + r.Quoted(b.name));
        data.boards.push_back(b);
    }
    return true;
}

static bool ReadPictures(const Json& root, GameData& data, const JsonFileReader& r) {
    const Json* p = r.NeedObject(root, "", "pictures");
    if (!p)
        return false;
    const std::string at = "pictures";
    if (!ReadPathList(*p, at, "diceFaces", 6, data.diceFaces, r) ||
        !ReadPathList(*p, at, "rankBadges", 4, data.rankBadges, r) ||
        !ReadPerSeat(*p, at, "pawns", data.pawns, r) ||
        !r.ReadAssetPath(*p, at, "highlight", data.highlight) ||
        !r.ReadAssetPath(*p, at, "uniqueHighlight", data.uniqueHighlight) ||
        !r.ReadAssetPath(*p, at, "turnIndicator", data.turnIndicator))
        return false;
    const Json* particles = r.NeedObject(*p, at, "particles");
    if (!particles || !r.ReadAssetPath(*particles, at + ".particles", "hop", data.hopParticle) ||
        !r.ReadAssetPath(*particles, at + ".particles", "capture", data.captureParticle) ||
        !r.ReadAssetPath(*particles, at + ".particles", "finish", data.finishParticle))
        return false;
    const Json* ui = r.NeedObject(*p, at, "ui");
    if (!ui)
        return false;
    for (auto it = ui->begin(); it != ui->end(); ++it)
        if (!r.CheckAssetPath(*it, at + ".ui." + it.key(), data.ui[it.key()]))
            return false;
    for (const std::string& key : GameDataUiKeys)
        if (!data.ui.count(key))
            return r.Fail(at + ".ui", "missing " + r.Quoted(key));
    const Json* ads = r.NeedObject(*p, at, "ads");
    return ads && r.ReadAssetPath(*ads, at + ".ads", "fullscreen", data.fullscreenAdvert) &&
           r.ReadAssetPath(*ads, at + ".ads", "banner", data.bannerAdvert);
}

static bool ReadSettings(const Json& root, GameData& data, const JsonFileReader& r) {
    return r.ReadWholeNumber(root, "", "SixMax", 1, 1000, data.SixMax) &&
           r.ReadFlag(root, "", "isDebuging", data.isDebuging) &&
           ReadVolume(root, "volume", data.volume, r) && ReadVolume(root, "music", data.music, r);
}

// A web address the browser opens as a page: an http or https address, nothing else; empty
// when the game has no page.
static bool ReadWebPage(const Json& root, GameData& data, const JsonFileReader& r) {
    const Json* given = r.Need(root, "", "webPage");
    if (!given)
        return false;
    if (given->is_string() && given->get<std::string>().empty()) {
        data.webPage.clear();
        return true;
    }
    if (!r.ReadText(root, "", "webPage", data.webPage))
        return false;
    const std::string& url = data.webPage;
    const bool web = url.rfind("https://", 0) == 0 || url.rfind("http://", 0) == 0;
    if (!web || url.find_first_of(" \t\r\n") != std::string::npos)
        return r.Fail("webPage", "must be an http or https address");
    return true;
}

const CharacterData* GameData::FindCharacter(const std::string& key) const {
    for (const CharacterData& c : characters)
        if (c.key == key)
            return &c;
    return nullptr;
}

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
    for (const auto* list : {&seatFrames, &diceFaces, &rankBadges, &pawns})
        paths.insert(paths.end(), list->begin(), list->end());
    for (const auto& [name, path] : ui)
        paths.push_back(path);
    return paths;
}

std::optional<GameData> ParseGameData(const std::string& text,
                                      const std::string& fileNameForMessages, std::string& error) {
    const JsonFileReader r(fileNameForMessages, error);
    const std::optional<Json> root = r.ParseObject(text);
    if (!root)
        return std::nullopt;
    GameData data;
    const Json* fonts = nullptr;
    bool ok = ReadCharacters(*root, data, r) && r.ReadAssetPath(*root, "", "blank", data.blank) &&
              ReadPerSeat(*root, "", "seatFrames", data.seatFrames, r) &&
              ReadSettings(*root, data, r) && ReadBoards(*root, data, r) &&
              ReadPictures(*root, data, r) &&
              (fonts = r.NeedObject(*root, "", "fonts")) != nullptr &&
              r.ReadAssetPath(*fonts, "fonts", "ui", data.uiFont) &&
              r.ReadAssetPath(*fonts, "fonts", "uiBold", data.uiBoldFont);
    if (!ok || !ReadWebPage(*root, data, r))
        return std::nullopt;
    error.clear();
    return data;
}

std::optional<GameData> LoadGameData(const std::string& path, std::string& error) {
    return JsonFileReader::LoadFile(path, error, ParseGameData);
}

bool CheckCharacterVoices(const GameData& data, const std::vector<std::string>& voiceSetKeys,
                          const std::string& fileNameForMessages, std::string& error) {
    const JsonFileReader r(fileNameForMessages, error);
    for (std::size_t i = 0; i < data.characters.size(); ++i) {
        const std::string& key = data.characters[i].key;
        if (std::find(voiceSetKeys.begin(), voiceSetKeys.end(), key) == voiceSetKeys.end())
            return r.Fail(r.Item("characters", i) + ".key",
                          "character " + r.Quoted(key) + " has no voice set");
    }
    return true;
}
