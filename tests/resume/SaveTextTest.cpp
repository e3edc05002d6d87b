/*
 * Holds the text a match save writes against the same save laid out by the JSON library. One test
 * runs matches frame by frame, parses each save it finds back into a MatchSave and lays that out
 * again, so a value lost in reading shows up as well as one written differently. The other fills a
 * save by hand with values a match does not produce and compares the writer's text directly. Both
 * compare whole strings, so key order, spacing and number format all count.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "match/MatchSave.h"
#include "match/MatchSaveNames.h"
#include "tests/resume/ResumeBoard.h"

namespace {

using Json = nlohmann::ordered_json;

Json VectorJson(const Vec3& v) {
    return Json::array({v.x, v.y, v.z});
}

Json RefJson(const SavedPawnRef& ref) {
    return Json::array({ref.seat, ref.pawn});
}

// The save as the JSON library lays it out, as earlier builds wrote it: saves on players'
// devices are in this form, and the writer must give it byte for byte.
std::string LibraryText(const MatchSave& save) {
    // Lists start as Json::array() because a default Json is null: a save without seats must give
    // [], not null.
    Json seats = Json::array();
    for (const SavedSeat& seat : save.seats) {
        Json pawns = Json::array();
        for (const SavedPawn& pawn : seat.pawns) {
            // The ordered JSON type keeps keys in the order they are added, so the order of these
            // entries is the order in the text. Moving one here breaks the comparison.
            pawns.push_back({{"start_index", pawn.start_index},
                             {"nextWaypointIndex", pawn.nextWaypointIndex},
                             {"canMove", pawn.canMove},
                             {"priority", pawn.priority},
                             {"tappable", pawn.tappable},
                             {"highlight", pawn.highlight},
                             {"uniqueHighlight", pawn.uniqueHighlight},
                             {"position", VectorJson(pawn.position)},
                             {"scale", VectorJson(pawn.scale)},
                             {"marker", VectorJson(pawn.marker)}});
        }
        Json stats = Json::object();
        // Each entry pairs a key with a pointer to a member of the stats, so the table's order
        // decides the order of the keys.
        for (const auto& [key, field] : MatchSaveNames::StatFields()) {
            stats[key] = seat.stats.*field;
        }
        seats.push_back({{"inPlay", seat.inPlay},
                         {"isAi", seat.isAi},
                         {"character", seat.character},
                         {"notMute", seat.notMute},
                         {"state", MatchSaveNames::StateName(seat.state)},
                         {"hasNextTurn", seat.hasNextTurn},
                         {"stats", stats},
                         {"sixCounter", seat.sixCounter},
                         {"face", seat.face},
                         {"base", seat.base},
                         {"track", seat.track},
                         {"pawns", pawns}});
    }
    Json squares = Json::array();
    for (const SavedSquare& square : save.squares) {
        // A square without pawns keeps its entry, with an empty list.
        Json on = Json::array();
        for (const SavedPawnRef& ref : square.pawns) {
            on.push_back(RefJson(ref));
        }
        squares.push_back({{"square", square.square}, {"pawns", on}});
    }
    // The two optional values, firstPawn and computerRoll, keep their keys when absent and are
    // written as null.
    const Json document = {
        {"version", save.version},
        {"board", save.board},
        {"seats", seats},
        {"players", save.players},
        {"ranks", save.ranks},
        {"index", save.index},
        {"current", save.current},
        {"allowRoll", save.allowRoll},
        {"diceSideThrown", save.diceSideThrown},
        {"numberOfPlayers", save.numberOfPlayers},
        {"numberOfAI", save.numberOfAI},
        {"squares", squares},
        {"firstPawn", save.firstPawn ? RefJson(*save.firstPawn) : Json()},
        {"random", save.random},
        {"clock", save.clock},
        {"start", save.start},
        {"turnCalls", save.turnCalls},
        {"computerRoll", save.computerRoll ? Json(*save.computerRoll) : Json()},
        {"voiceWait", save.voiceWait},
    };
    // The argument 1 indents by one space a level. The library ends without a line break, so the
    // final one is added here.
    return document.dump(1) + "\n";
}

// Every save of whole matches, as written to disk, is the library's layout of what it holds.
TEST(SaveText, SavesOfWholeMatchesAreLaidOutAsTheJsonLibraryDoes) {
    for (const char* seats :
         {"ai:tovrine,ai:plumco,ai:vessaly,ai:gorrant", "ai:plumco,off,human:vessaly,ai:gorrant"}) {
        ResumeBoard board(seats, 7);
        int checked = 0;
        // Most frames ask for no save, so saves holds the last count seen and only a changed count
        // leads to a comparison.
        for (int saves = 0; !board.Over(); board.Frame()) {
            if (board.Keeper().SavesAsked() == saves) {
                continue;
            }
            saves = board.Keeper().SavesAsked();
            const std::string text = board.SaveText();
            std::string why;
            const auto save = MatchSave::FromText(text, &why);
            ASSERT_TRUE(save) << why;
            ASSERT_EQ(text, LibraryText(*save)) << seats << ", save " << saves;
            ++checked;
        }
        // Without this a match that hardly ever saved would pass with next to nothing compared.
        EXPECT_GT(checked, 20) << seats;
    }
}

// What whole matches do not show: empty lists and objects, absent values, numbers of every
// size and sign, and texts the library escapes or checks.
TEST(SaveText, UnusualValuesAreWrittenAsTheJsonLibraryDoes) {
    MatchSave save;
    // The second seat stays at its defaults, which puts its unfilled fields through the writer
    // too.
    save.seats.resize(2);
    // The library escapes the quotes, the backslash and control characters below 0x20, but passes
    // the UTF-8 letters and 0x7f through as they are.
    save.seats[0].character = "tovrine \"the\" \\ second\n\t\x01 \xc3\xa9t\xc3\xa9 \x7f";
    // Written as a subtraction because 2147483648 does not fit an int, so its negation would not
    // be an int literal.
    save.seats[0].stats.rolls = -2147483647 - 1;
    save.seats[0].base = {0, 1, 2, 3};
    SavedPawn pawn;
    // Negative zero must keep its sign, and 123456789 is not a float: the nearest one, 123456792,
    // is what gets written.
    pawn.position = {-0.0f, 1e-7f, 123456789.0f};
    // The library prints floats widened to double, so 0.1f comes out as 0.10000000149011612 and
    // not as 0.1.
    pawn.scale = {0.1f, 1.0f / 3.0f, 2.5e20f};
    pawn.marker = {-1e-30f, 7.0f, 0.5f};
    save.seats[0].pawns = {pawn, pawn};
    save.squares = {{3, {{0, 1}, {1, 0}}}, {12, {}}};
    save.firstPawn = SavedPawnRef{1, 3};
    save.random = "1 2 3";
    // Large enough for the library to change to exponent form, while 0.000123 below is still
    // written in plain decimals.
    save.clock = 1e16;
    save.start = 0.1 + 0.2;
    save.turnCalls = {0.0, 1e-5, 12345.678, 1e300};
    save.computerRoll = 0.000123;
    save.voiceWait = -2.25;
    EXPECT_EQ(save.ToText(), LibraryText(save));
    // The second pass covers the absent and empty forms of what was just compared filled in.
    save.firstPawn.reset();
    save.computerRoll.reset();
    save.seats.clear();
    save.squares.clear();
    save.turnCalls.clear();
    EXPECT_EQ(save.ToText(), LibraryText(save));
}

}  // namespace
