/*
 * Damages the shipped board, sound and game data one entry at a time and checks the exact error
 * the parsers give. Each BrokenFile travels the same path: the shipped document is read, changed
 * at a JSON pointer, written back to text and handed to the parser for that file name. The
 * pointers and many expected messages rely on what the shipped files hold, so reordering seats,
 * squares, sets or characters there can break cases here. The plain tests at the end cover faults
 * that a single changed entry cannot express.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "pack/BoardLayoutFile.h"
#include "pack/GameDataFile.h"
#include "pack/SoundCatalogueFile.h"

using Json = nlohmann::json;

static const std::string Assets = LUDO_ASSETS_DIR;

// Reads the file afresh for each call, so a change made by one case never reaches the next.
// Json::parse throws when the file is missing or is not valid JSON, which fails the test before
// any parser under test runs.
static Json ReadShipped(const std::string& name) {
    std::ifstream in(Assets + "/data/" + name);
    return Json::parse(in);
}

// One broken file: which file, what to change (the member at a JSON pointer set to a value,
// or removed when the value is Remove()), and the error the log should show.
struct BrokenFile {
    std::string file;
    std::string pointer;
    Json value;
    std::string expected;
};

// GoogleTest finds this by its name and argument type and uses it to describe a failing case;
// without it the struct would be printed as raw bytes.
void PrintTo(const BrokenFile& c, std::ostream* os) {
    *os << c.file << " " << c.pointer;
}

// An ordinary string that the test compares with the case's value, so no case can set a member to
// the text "remove" itself.
static std::string Remove() {
    return "remove";
}

// A value written as this text, for numbers a JSON document cannot hold (1e400).
static std::string Raw(const std::string& text) {
    // The prefix lets the number travel through the document as a string until Written() strips
    // it. The text must hold no quote, because Written() ends the value at the next one.
    return "raw:" + text;
}

// The document as text, with every Raw() value written out as its text.
static std::string Written(const Json& doc) {
    std::string text = doc.dump();
    // Each pass replaces one marked string, quotes included, so the search can restart from the
    // beginning and still ends. For "raw:1e400" with at = 0, the closing quote is at 10: 11
    // characters are replaced by the 5 that start at position 5, leaving the bare number 1e400.
    for (std::size_t at; (at = text.find("\"raw:")) != std::string::npos;) {
        const std::size_t end = text.find('"', at + 1);
        text.replace(at, end + 1 - at, text.substr(at + 5, end - at - 5));
    }
    return text;
}

// The file name both picks the parser and is passed on to it for use in its messages. Any name
// other than the board's or the sounds' goes to the game data parser.
static std::string LoadError(const std::string& file, const std::string& text) {
    std::string error;
    bool loaded = false;
    if (file == "board.json")
        loaded = ParseBoardLayout(text, file, error).has_value();
    else if (file == "sounds.json")
        loaded = ParseSoundCatalogue(text, file, error).has_value();
    else
        loaded = ParseGameData(text, file, error).has_value();
    // A text that loads by mistake gives a result that matches none of the expected errors, so the
    // comparison fails and shows what happened.
    return loaded ? "(loaded)" : error;
}

class MalformedData : public testing::TestWithParam<BrokenFile> {};

TEST_P(MalformedData, ErrorNamesTheFileAndTheEntry) {
    const BrokenFile& c = GetParam();
    Json doc = ReadShipped(c.file);
    Json::json_pointer ptr(c.pointer);
    // Removal goes through the parent: for /seats/3/waypoints it erases "waypoints" from seats[3],
    // and for a top-level entry such as /webPage the parent is the whole document. Erasing by name
    // works on objects only, so Remove() cannot take an element out of a list.
    if (c.value == Remove())
        doc[ptr.parent_pointer()].erase(ptr.back());
    else
        doc[ptr] = c.value;
    // Compares the whole message, so rewording an error in a parser means changing the cases too.
    EXPECT_EQ(LoadError(c.file, Written(doc)), c.expected);
}

// Numbers that do not fit, found by fuzzing: beyond a double, beyond a float, beyond int64.
INSTANTIATE_TEST_SUITE_P(
    Numbers, MalformedData,
    testing::Values(BrokenFile{"board.json", "/cell", Raw("1e400"),
                               "board.json: cell: number 1e400 is out of range"},
                    BrokenFile{"board.json", "/seats/0/waypoints/3", Raw("-1e400"),
                               "board.json: seats[0].waypoints[3]: number -1e400 is out of range"},
                    BrokenFile{
                        "sounds.json", "/sets/1/sounds/0/loop", Raw("2E+999"),
                        "sounds.json: sets[1].sounds[0].loop: number 2E+999 is out of range"},
                    BrokenFile{"game.json", "/SixMax", Raw("1" + std::string(400, '0')),
                               "game.json: SixMax: number " + std::string("1") +
                                   std::string(39, '0') + "... is out of range"},
                    BrokenFile{"board.json", "/cell", 1e39,
                               "board.json: cell: must be a number from -3.4e38 to 3.4e38"},
                    BrokenFile{"board.json", "/squares/2/x", -3.5e38,
                               "board.json: squares[2].x: must be a number from -3.4e38 to 3.4e38"},
                    BrokenFile{"board.json", "/seats/2/pawns", Raw("18446744073709551615"),
                               "board.json: seats[2].pawns: must be a whole number from 1 to 16"},
                    BrokenFile{"game.json", "/SixMax", Raw("-9223372036854775808"),
                               "game.json: SixMax: must be a whole number from 1 to 1000"}));

// The entry named in the error is not always the one that was changed. Setting seats[2].pawns to 3
// is valid in itself, but the four base spots no longer match, so baseSpots is blamed; a removed
// member is reported on its parent. A route has 57 squares, so waypoint 56 is the last one, and
// putting green_finish there clashes with the route of seats[1].
INSTANTIATE_TEST_SUITE_P(
    Board, MalformedData,
    testing::Values(
        BrokenFile{"board.json", "/seats/2/waypoints/13", "r77",
                   "board.json: seats[2].waypoints[13]: unknown square \"r77\""},
        BrokenFile{"board.json", "/seats/1/waypoints/20", "r14",
                   "board.json: seats[1].waypoints[20]: square \"r14\" is already at [1]"},
        BrokenFile{"board.json", "/seats/0/waypoints", Json::array({"r0", "r1"}),
                   "board.json: seats[0].waypoints: must list 57 squares, found 2"},
        BrokenFile{"board.json", "/seats/3/waypoints", Remove(),
                   "board.json: seats[3]: missing \"waypoints\""},
        BrokenFile{"board.json", "/seats/1/color", "Blue",
                   "board.json: seats[1].color: must be \"Green\" (seats go Red, Green, Blue, "
                   "Yellow)"},
        BrokenFile{"board.json", "/seats/2/pawns", 0,
                   "board.json: seats[2].pawns: must be a whole number from 1 to 16"},
        BrokenFile{"board.json", "/seats/2/pawns", 3,
                   "board.json: seats[2].baseSpots: must list one spot per pawn (3), found 4"},
        BrokenFile{"board.json", "/seats/0/baseSpots/1/y", "up",
                   "board.json: seats[0].baseSpots[1].y: must be a number"},
        BrokenFile{"board.json", "/squares/5/safe", "yes",
                   "board.json: squares[5].safe: must be true or false"},
        BrokenFile{"board.json", "/squares/7/id", "r3",
                   "board.json: squares[7].id: duplicate id \"r3\" (also squares[3])"},
        BrokenFile{"board.json", "/squares/0/x", Remove(), "board.json: squares[0]: missing \"x\""},
        BrokenFile{"board.json", "/seats/0/waypoints/56", "green_finish",
                   "board.json: seats[0].waypoints[56]: home square \"green_finish\" is also "
                   "on the route of seats[1]"},
        BrokenFile{"board.json", "/cell", -1, "board.json: cell: must be greater than 0"},
        BrokenFile{"board.json", "/seats", Json::array(),
                   "board.json: seats: must list 4 seats, found 0"}));

// Several cases break a rule that spans entries. Names are case-sensitive, so renaming a sound to
// "kill" leaves its set without "Kill". Renaming the "general" set makes its looping music
// illegal, while turning that loop off leaves "general" without the music it needs. A recording's
// path may not climb out of the assets folder with "..".
INSTANTIATE_TEST_SUITE_P(
    Sounds, MalformedData,
    testing::Values(
        BrokenFile{"sounds.json", "/sets/1/sounds/3/key", "kill",
                   "sounds.json: sets[1]: set \"plumco\" has no sound \"Kill\""},
        BrokenFile{"sounds.json", "/sets/0/sounds/0/recordings", Json::array(),
                   "sounds.json: sets[0].sounds[0].recordings: must be a non-empty list"},
        BrokenFile{"sounds.json", "/sets/0/sounds/0/recordings/1", "../../etc/passwd",
                   "sounds.json: sets[0].sounds[0].recordings[1]: must be a path inside the "
                   "assets folder"},
        BrokenFile{"sounds.json", "/sets/0/sounds/2/loop", true,
                   "sounds.json: sets[0].sounds[2].loop: only music of the \"general\" set may "
                   "loop"},
        BrokenFile{"sounds.json", "/sets/7/sounds/7/loop", false,
                   "sounds.json: sets[7]: set \"general\" needs the looping music "
                   "\"BackGround\""},
        BrokenFile{"sounds.json", "/sets/7/key", "common",
                   "sounds.json: sets[7].sounds[7].loop: only music of the \"general\" set "
                   "may loop"},
        BrokenFile{"sounds.json", "/sets/3/key", "tovrine",
                   "sounds.json: sets[3].key: duplicate set \"tovrine\" (also sets[0])"},
        BrokenFile{"sounds.json", "/sets/2/sounds/1/key", "Six",
                   "sounds.json: sets[2].sounds[1].key: duplicate sound \"Six\" (also "
                   "sounds[0])"},
        BrokenFile{"sounds.json", "/sets/0/sounds/0/seconds", Json::array({0.5}),
                   "sounds.json: sets[0].sounds[0].seconds: must give one length for each "
                   "recording"},
        BrokenFile{"sounds.json", "/sets/0/sounds/1/seconds/2", -1,
                   "sounds.json: sets[0].sounds[1].seconds[2]: must be a length in seconds "
                   "above 0"}));

INSTANTIATE_TEST_SUITE_P(
    Game, MalformedData,
    testing::Values(
        BrokenFile{"game.json", "/SixMax", 0,
                   "game.json: SixMax: must be a whole number from 1 to 1000"},
        BrokenFile{"game.json", "/volume", 1.5, "game.json: volume: must be a number from 0 to 1"},
        BrokenFile{"game.json", "/music", "loud", "game.json: music: must be a number from 0 to 1"},
        BrokenFile{"game.json", "/isDebuging", 1, "game.json: isDebuging: must be true or false"},
        BrokenFile{"game.json", "/characters/4/key", "tovrine",
                   "game.json: characters[4].key: duplicate character \"tovrine\""},
        BrokenFile{"game.json", "/characters/2/portrait", Remove(),
                   "game.json: characters[2]: missing \"portrait\""},
        BrokenFile{"game.json", "/characters", Json::array(),
                   "game.json: characters: needs at least 5 characters, found 0"},
        BrokenFile{"game.json", "/pictures/diceFaces", Json::array({"pictures/dice/dice_1.png"}),
                   "game.json: pictures.diceFaces: must list 6 pictures, found 1"},
        BrokenFile{"game.json", "/pictures/pawns/Blue", Remove(),
                   "game.json: pictures.pawns: missing \"Blue\""},
        BrokenFile{"game.json", "/pictures/ui/icon_pause", Remove(),
                   "game.json: pictures.ui: missing \"icon_pause\""},
        BrokenFile{"game.json", "/boards/1/thumbnail", "/tmp/x.png",
                   "game.json: boards[1].thumbnail: must be a path inside the assets folder"},
        BrokenFile{"game.json", "/boards/2/name", "classic",
                   "game.json: boards[2].name: duplicate board \"classic\""},
        BrokenFile{"game.json", "/fonts", "ui.ttf", "game.json: fonts: must be an object"},
        BrokenFile{"game.json", "/webPage", Remove(), "game.json: missing \"webPage\""},
        BrokenFile{"game.json", "/webPage", "file:///etc/passwd",
                   "game.json: webPage: must be an http or https address"},
        BrokenFile{"game.json", "/webPage", "https://a.example/ b",
                   "game.json: webPage: must be an http or https address"}));

TEST(MalformedDataFiles, TextThatIsNotJsonIsReportedWithTheFileName) {
    std::string error;
    EXPECT_FALSE(ParseBoardLayout("{\"cell\": 0.6,", "board.json", error));
    // rfind with position 0 tests whether the message starts with this text. The rest is left
    // open, and the message is printed if the check fails.
    EXPECT_EQ(error.rfind("board.json: not valid JSON: ", 0), 0u) << error;
    // An empty list is valid JSON, so this gets past the syntax check and is refused for its
    // shape. It reuses error, so the comparison also shows that the earlier message was replaced.
    EXPECT_FALSE(ParseSoundCatalogue("[]", "sounds.json", error));
    EXPECT_EQ(error, "sounds.json: must be a JSON object");
}

TEST(MalformedDataFiles, ACatalogueWithoutTheSharedSetIsRefused) {
    Json doc = ReadShipped("sounds.json");
    // Relies on "general" being the last set in the shipped file, at sets[7].
    doc["sets"].erase(doc["sets"].size() - 1);
    EXPECT_EQ(LoadError("sounds.json", doc.dump()), "sounds.json: sets: has no \"general\" set");
}

TEST(MalformedDataFiles, AMissingFileIsReportedWithItsPath) {
    std::string error;
    EXPECT_FALSE(LoadGameData("/nonexistent/dir/game.json", error));
    // The message starts with the bare file name, like the parse errors, and gives the full path
    // in brackets.
    EXPECT_EQ(error, "game.json: cannot be read (/nonexistent/dir/game.json)");
}

TEST(MalformedDataFiles, ACharacterWithoutAVoiceSetIsNamed) {
    std::string error;
    auto game = LoadGameData(Assets + "/data/game.json", error);
    ASSERT_TRUE(game) << error;
    // This check spans two files: the character keys from the game data against the names of the
    // sound sets. The list given here covers the first two characters, so the one at index 2 is
    // the first without a voice.
    EXPECT_FALSE(CheckCharacterVoices(*game, {"tovrine", "plumco", "general"}, "game.json", error));
    EXPECT_EQ(error, "game.json: characters[2].key: character \"vessaly\" has no voice set");
}
