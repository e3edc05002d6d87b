/*
 * Checks how a --seats list is turned into four seats: an entry gives a seat's kind, character
 * and, for a computer, its level, while a list that breaks a rule gives no seats but an error
 * text. The known characters are passed in, so no board is opened. Accepted lists are checked seat
 * by seat, refused ones by a part of their message.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "scenes/board/BoardSceneSeats.h"

namespace {

// The order matters: an empty list hands out the first four, tovrine to gorrant.
const std::vector<std::string> characters = {"tovrine", "plumco",   "vessaly", "gorrant",
                                             "brixel",  "dunsorel", "quellop"};

TEST(SeatList, EmptyListGivesFourHumansWithTheFirstFourCharacters) {
    std::string error;
    auto seats = BoardSceneSeats::Parse("", characters, &error);
    ASSERT_TRUE(seats) << error;
    ASSERT_EQ(seats->size(), 4u);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ((*seats)[i].kind, SeatKind::Human);
        EXPECT_EQ((*seats)[i].character, characters[i]);
    }
}

TEST(SeatList, ValidListsGiveTheirSeats) {
    std::string error;
    auto seats = BoardSceneSeats::Parse("ai:quellop,off,human:tovrine,off", characters, &error);
    ASSERT_TRUE(seats) << error;
    EXPECT_TRUE((*seats)[0].kind == SeatKind::Computer && (*seats)[0].character == "quellop");
    // An off seat keeps its place, so tovrine stays at index 2.
    EXPECT_FALSE((*seats)[1].On());
    EXPECT_TRUE((*seats)[2].kind == SeatKind::Human && (*seats)[2].character == "tovrine");
    EXPECT_FALSE((*seats)[3].On());
    EXPECT_EQ((*seats)[0].level, rules::ComputerLevel::Classic);
}

TEST(SeatList, ComputerSeatsTakeTheirLevel) {
    std::string error;
    auto seats = BoardSceneSeats::Parse("ai:quellop:strong,ai:brixel:easy,ai:plumco:classic,off",
                                        characters, &error);
    ASSERT_TRUE(seats) << error;
    EXPECT_EQ((*seats)[0].level, rules::ComputerLevel::Strong);
    // The level is cut off the key: "ai:quellop:strong" still names quellop.
    EXPECT_EQ((*seats)[0].character, "quellop");
    EXPECT_EQ((*seats)[1].level, rules::ComputerLevel::Easy);
    EXPECT_EQ((*seats)[2].level, rules::ComputerLevel::Classic);
}

TEST(SeatList, InvalidListsAreRefusedWithTheirReason) {
    struct Case {
        std::string list;
        std::string reason;
    };
    // Keys, levels and off are matched by exact case. A trailing comma makes a fourth, empty
    // entry, so that list is refused for seat 4, counted from 1, and not for its length.
    const std::vector<Case> cases = {
        {"ai:tovrine,ai:plumco,ai:vessaly", "four comma-separated entries"},
        {"ai:tovrine,ai:plumco,ai:vessaly,ai:gorrant,ai:brixel", "four comma-separated entries"},
        {"ai:tovrine,ai:plumco,ai:vessaly,", "seat 4 \"\""},
        {"ai:tovrine,ai:nobody,off,off", "unknown character \"nobody\""},
        {"ai:tovrine,ai:Plumco,off,off", "unknown character \"Plumco\""},
        {"ai:tovrine,human:tovrine,off,off", "already taken"},
        {"ai:tovrine,off,off,off", "at least two seats"},
        {"off,off,off,off", "at least two seats"},
        {"robot:tovrine,ai:plumco,off,off", "must be off, human:KEY or ai:KEY"},
        {"ai,ai:plumco,off,off", "must be off, human:KEY or ai:KEY"},
        {"OFF,ai:plumco,ai:gorrant,off", "must be off, human:KEY or ai:KEY"},
        {"ai:tovrine:hard,ai:plumco,off,off", "unknown level \"hard\""},
        {"ai:tovrine:Strong,ai:plumco,off,off", "unknown level \"Strong\""},
        {"ai:tovrine:,ai:plumco,off,off", "unknown level \"\""},
        {"human:tovrine:strong,ai:plumco,off,off", "only a computer seat has a level"},
    };
    for (const Case& c : cases) {
        // Fresh for each case, so a message left by an earlier one cannot pass.
        std::string error;
        EXPECT_FALSE(BoardSceneSeats::Parse(c.list, characters, &error)) << c.list;
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.list << " -> " << error;
        // Searching back from position 0 can match only there, so this asks for the prefix.
        EXPECT_EQ(error.rfind("--seats: ", 0), 0u) << error;
    }
}

}  // namespace
