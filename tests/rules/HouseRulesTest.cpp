/*
 * Plays staged two-seat matches with fixed dice to pin down what the optional rules change, then
 * tests how those rules are read from text and from JSON. One parameterized test runs every row of
 * a table: it sets the row's rules, lets the row place its pawns, plays the faces through Roll and
 * Choose, and hands the row's check the final match. The check sees the events of the last roll
 * alone, while the match itself carries the effects of all of them.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "match/rules/FourSeatBoard.h"
#include "match/rules/HouseRules.h"
#include "match/rules/MatchCheck.h"
#include "match/rules/MatchRules.h"
#include "tests/rules/Staging.h"

namespace {

using rules::EventKind;

// Red (seat 0) and yellow (seat 2) race; everything else is out of play.
rules::Match TwoSeats(const rules::Board& board, const rules::HouseRules& house) {
    std::vector<rules::SeatState> seats(4);
    // Seats 1 and 3 keep their default state, so a turn that red gives up goes straight to seat 2;
    // the checks rely on this when they expect current to be 2.
    for (int s : {0, 2}) {
        seats[static_cast<std::size_t>(s)].kind = SeatKind::Computer;
        seats[static_cast<std::size_t>(s)].character = "character" + std::to_string(s);
    }
    rules::Match match = rules::NewMatch(board, seats);
    match.rules = house;
    return match;
}

// Looks at the kind alone and not at the seat, so a check must know whose roll came last.
bool Has(const rules::MatchEvents& events, EventKind kind) {
    return std::any_of(events.begin(), events.end(),
                       [kind](const rules::MatchEvent& e) { return e.kind == kind; });
}

struct Case {
    const char* name;
    // The rules changed from the classic ones ("" for none).
    const char* rules;
    // Sets the match up before red's rolls.
    std::function<void(const rules::Board&, rules::Match&)> stage;
    // Red's rolls in turn; a choice awaited takes the first legal pawn.
    std::vector<int> faces;
    // What the last roll did.
    std::function<void(const rules::Match&, const rules::MatchEvents&)> check;
};

// Red's entry is square 0 and its 3rd entry square 3 (unsafe); yellow enters at 26, so red's
// entry 29 is yellow's 3rd. Red's route ends at entry 56.
const Case cases[] = {
    {"SixGuaranteeForcesASix",
     "",
     [](const rules::Board&, rules::Match& m) { m.seats[0].sixCounter = 1; },
     {3},
     [](const rules::Match& m, const rules::MatchEvents& e) {
         // The roll is the first event, so front() tells whether the 3 was turned into a six. A
         // counter of 1 makes the guarantee due on this very roll, and the six brings one pawn
         // out.
         EXPECT_TRUE(e.front().forced);
         EXPECT_EQ(m.seats[0].stats.forcedSixes, 1);
         EXPECT_EQ(m.seats[0].track.size(), 1u);
     }},
    {"WithoutSixGuaranteeTheFaceStands",
     "six-guarantee=off",
     [](const rules::Board&, rules::Match& m) { m.seats[0].sixCounter = 1; },
     {3},
     [](const rules::Match& m, const rules::MatchEvents& e) {
         EXPECT_FALSE(e.front().forced);
         EXPECT_EQ(e.front().value, 3);
         EXPECT_EQ(m.seats[0].stats.forcedSixes, 0);
         EXPECT_EQ(m.current, 2);
     }},
    {"ThreeSixesArePlayedByTheClassicRules",
     "",
     [](const rules::Board& b, rules::Match& m) { PutOnRoute(b, m, 0, 0, 10); },
     {6, 6, 6},
     [](const rules::Match& m, const rules::MatchEvents& e) {
         EXPECT_TRUE(Has(e, EventKind::Walked));
         EXPECT_EQ(m.current, 0);
         EXPECT_EQ(m.seats[0].sixesInRow, 0) << "counted only under its rule";
     }},
    {"ThirdSixInARowLosesTheTurn",
     "three-sixes=on",
     [](const rules::Board& b, rules::Match& m) { PutOnRoute(b, m, 0, 0, 10); },
     {6, 6, 6},
     [](const rules::Match& m, const rules::MatchEvents& e) {
         // Two sixes walked the pawn 10 -> 16 -> 22. The third still counts in the figures, but it
         // moves nothing, costs the turn and sets the run back to 0.
         EXPECT_FALSE(Has(e, EventKind::Walked));
         EXPECT_TRUE(Has(e, EventKind::NoMove));
         EXPECT_EQ(m.current, 2);
         EXPECT_EQ(m.seats[0].sixesInRow, 0);
         EXPECT_EQ(m.seats[0].stats.sixes, 3);
         EXPECT_EQ(m.seats[0].stats.turnsWithoutMove, 1);
     }},
    {"AnotherFaceBreaksTheRunOfSixes",
     "three-sixes=on",
     [](const rules::Board& b, rules::Match& m) {
         PutOnRoute(b, m, 0, 0, 10);
         PutOnRoute(b, m, 2, 0, 3);  // red's entry 29: red's 3 from 26 captures it
     },
     {6, 6, 3, 6},
     [](const rules::Match& m, const rules::MatchEvents& e) {
         // 10 -> 16 -> 22 -> 25 (no capture) passes; the next six is yellow's.
         EXPECT_EQ(m.seats[0].at[0], 25);
         // This walk is yellow's, and its run of 1 shows that red's two sixes are not carried over
         // to the next seat.
         EXPECT_TRUE(Has(e, EventKind::Walked));
         EXPECT_EQ(m.seats[2].sixesInRow, 1);
     }},
    {"CaptureGivesAnExtraRoll",
     "",
     [](const rules::Board& b, rules::Match& m) {
         PutOnRoute(b, m, 0, 0, 26);
         PutOnRoute(b, m, 2, 0, 3);
     },
     {3},
     [](const rules::Match& m, const rules::MatchEvents& e) {
         EXPECT_TRUE(Has(e, EventKind::Captured));
         EXPECT_TRUE(Has(e, EventKind::ExtraRoll));
         EXPECT_EQ(m.current, 0);
     }},
    {"WithoutCaptureRollTheTurnPasses",
     "capture-roll=off",
     [](const rules::Board& b, rules::Match& m) {
         PutOnRoute(b, m, 0, 0, 26);
         PutOnRoute(b, m, 2, 0, 3);
     },
     {3},
     [](const rules::Match& m, const rules::MatchEvents& e) {
         EXPECT_TRUE(Has(e, EventKind::Captured));
         EXPECT_FALSE(Has(e, EventKind::ExtraRoll));
         EXPECT_EQ(m.current, 2);
         EXPECT_EQ(m.seats[2].base.size(), 4u);
     }},
    {"ASixThatCapturesStillRollsAgainWithoutCaptureRoll",
     "capture-roll=off",
     [](const rules::Board& b, rules::Match& m) {
         // 23 + 6 = 29 meets yellow's pawn. The capture earns nothing under this rule, so it is
         // the six that keeps the turn with red.
         PutOnRoute(b, m, 0, 0, 23);
         PutOnRoute(b, m, 2, 0, 3);
         PutOnRoute(b, m, 0, 1, 40);
     },
     {6},
     [](const rules::Match& m, const rules::MatchEvents& e) {
         // A six with pawns in the base asks for a choice; the first legal pawn captures.
         EXPECT_EQ(m.waiting, rules::Waiting::Roll);
         EXPECT_EQ(m.current, 0);
         (void)e;
     }},
    {"ExactFinishRefusesARollBeyondTheEnd",
     "",
     [](const rules::Board& b, rules::Match& m) { PutOnRoute(b, m, 0, 0, 54); },
     {5},
     [](const rules::Match& m, const rules::MatchEvents& e) {
         // 54 + 5 = 59 is past 56, and the pawns in the base need a six, so nothing can move.
         EXPECT_TRUE(Has(e, EventKind::NoMove));
         EXPECT_EQ(m.seats[0].at[0], 54);
     }},
    {"WithoutExactFinishARollBeyondTheEndFinishes",
     "exact-finish=off",
     [](const rules::Board& b, rules::Match& m) { PutOnRoute(b, m, 0, 0, 54); },
     {5},
     [](const rules::Match& m, const rules::MatchEvents& e) {
         ASSERT_TRUE(Has(e, EventKind::Walked));
         const auto walked = std::find_if(e.begin(), e.end(), [](const rules::MatchEvent& x) {
             return x.kind == EventKind::Walked;
         });
         // The 59 is cut back to 56, and the event reports the entry reached, not the one rolled.
         EXPECT_EQ(walked->to, 56);
         EXPECT_TRUE(Has(e, EventKind::Finished));
         EXPECT_EQ(m.seats[0].at[0], 56);
         EXPECT_EQ(m.current, 0) << "a finish rolls again";
     }},
    {"AFinishedPawnIsNoChoiceWithoutExactFinish",
     "exact-finish=off",
     [](const rules::Board& b, rules::Match& m) {
         // Both pawns can use the 5, so a choice is awaited and pawn 0, the first legal one, is
         // taken. Its finish gives red the second roll.
         PutOnRoute(b, m, 0, 0, 54);
         PutOnRoute(b, m, 0, 1, 10);
     },
     {5, 2},
     [](const rules::Match& m, const rules::MatchEvents& e) {
         // 54 finishes on the 5; the 2 is the other pawn's only move, taken at once.
         EXPECT_EQ(m.seats[0].at[0], 56);
         EXPECT_EQ(m.seats[0].at[1], 12);
         // Were the pawn on 56 still counted as movable, the 2 would leave two pawns to pick from
         // and a choice would be awaited.
         EXPECT_FALSE(Has(e, EventKind::ChoiceAwaited));
     }},
};

class HouseRulesTable : public testing::TestWithParam<Case> {};

TEST_P(HouseRulesTable, StagedMatch) {
    const Case& c = GetParam();
    const rules::Board board = rules::FourSeatBoard();
    std::string why;
    // The parser is asked only when the row names a rule; otherwise the default rules are used,
    // which are the classic ones.
    const auto house = *c.rules ? rules::ParseHouseRules(c.rules, &why) : rules::HouseRules{};
    ASSERT_TRUE(house) << why;
    rules::Match match = TwoSeats(board, *house);
    c.stage(board, match);
    rules::MatchEvents events;
    for (std::size_t k = 0; k < c.faces.size(); ++k) {
        // Choose below adds to the same list, so a roll and the move chosen for it are judged
        // together.
        events.clear();
        ASSERT_EQ(match.waiting, rules::Waiting::Roll) << "roll " << k;
        ASSERT_TRUE(rules::Roll(board, match, c.faces[k], true, 0, events)) << "roll " << k;
        if (match.waiting == rules::Waiting::Choice) {
            ASSERT_TRUE(
                rules::Choose(board, match, rules::LegalChoices(board, match).front(), events));
        }
        ASSERT_TRUE(rules::CheckMatch(board, match, &why)) << why;
    }
    c.check(match, events);
    // A rule lost on the way through JSON would read back as its classic value, so the rows that
    // change a rule are the ones that would show it.
    EXPECT_EQ(nlohmann::json(match).get<rules::Match>(), match) << "the rules are saved";
}

INSTANTIATE_TEST_SUITE_P(Staged, HouseRulesTable, testing::ValuesIn(cases),
                         [](const testing::TestParamInfo<Case>& info) { return info.param.name; });

TEST(HouseRules, ReadFromTheCommandLineAndNamedWhenNotClassic) {
    std::string why;
    const auto all = rules::ParseHouseRules(
        "six-guarantee=off,three-sixes=on,capture-roll=off,exact-finish=off", &why);
    ASSERT_TRUE(all) << why;
    EXPECT_EQ(rules::HouseRulesText(*all),
              "six-guarantee=off,three-sixes=on,capture-roll=off,exact-finish=off");
    EXPECT_EQ(rules::HouseRulesText(rules::HouseRules{}), "");
    const auto classic = rules::ParseHouseRules("six-guarantee=on,exact-finish=on", &why);
    ASSERT_TRUE(classic);
    EXPECT_EQ(*classic, rules::HouseRules{});
    // One bad part refuses the whole text: a missing or unknown value, an unknown name, a stray
    // comma at either end or a wrong separator.
    for (const char* bad :
         {"", "three-sixes", "three-sixes=", "three-sixes=yes", "sixes=on", "three-sixes=on,",
          ",three-sixes=on", "three-sixes=on;exact-finish=off"}) {
        // Cleared so that the message for the previous text cannot pass for this one's.
        why.clear();
        EXPECT_FALSE(rules::ParseHouseRules(bad, &why)) << bad;
        EXPECT_FALSE(why.empty()) << bad;
        EXPECT_EQ(why.find('\n'), std::string::npos) << bad;
    }
}

TEST(HouseRules, MissingKeysReadAsTheClassicRules) {
    const auto house =
        nlohmann::json::parse(R"({"threeSixesLoseTurn": true})").get<rules::HouseRules>();
    // Starts from the defaults and changes one field, so the comparison also proves that the keys
    // left out did not fail the read or switch a rule off.
    rules::HouseRules expected;
    expected.threeSixesLoseTurn = true;
    EXPECT_EQ(house, expected);
}

}  // namespace
