/*
 * Checks the room protocol without a network: codes, documents, dice commitments, and the replay
 * that turns offered actions and reveals into a match. In the replay tests RoomPlay writes what an
 * honest device would send for the replay's current state, the documents are offered, and Advance
 * applies whatever is ready. An action takes its number, seat and roll from the replay, so it has
 * to be built after the previous step was applied. Forged and missing documents then show what the
 * replay refuses, reports or waits for.
 */
#include <gtest/gtest.h>

#include <set>

#include "match/room/RoomCode.h"
#include "match/rules/MatchRules.h"
#include "tests/room/RoomPlay.h"

using room::Action;
using room::RoomReplay;

namespace {

// Offer every other seat's reveal for the awaited roll, then the action; apply.
std::vector<room::AppliedAction> PlayStep(const RoomPlay& play, RoomReplay& replay,
                                          const Action& action) {
    // The writer's own secret travels inside the roll action, so only the other revealing seats
    // need a separate reveal; a choice needs none.
    if (action.kind == "roll") {
        for (int s = 0; s < room::RoomSeats; ++s) {
            if (replay.Revealing(s) && s != play.room.SeatOf(action.by)) {
                replay.Offer(play.RevealOf(s, action.roll));
            }
        }
    }
    replay.Offer(action);
    return replay.Advance();
}

}  // namespace

TEST(RoomCode, SixCharactersWithoutLookAlikes) {
    std::set<std::string> seen;
    for (int i = 0; i < 200; ++i) {
        const std::string code = room::NewRoomCode();
        EXPECT_TRUE(room::IsRoomCode(code)) << code;
        EXPECT_EQ(code.find_first_of("0O1IL"), std::string::npos) << code;
        seen.insert(code);
    }
    // The set drops duplicates, and up to four chance repeats among the 200 codes still pass.
    EXPECT_GT(seen.size(), 195u);
    // Reading drops spaces and raises the case. An empty result means refused: here for a wrong
    // length, a look-alike 0 or I, or a line break inside.
    EXPECT_EQ(room::ReadRoomCode(" abc def"), "ABCDEF");
    for (const char* bad : {"ABCDE", "ABCDEFG", "ABCDE0", "ABCDEI", "ABC\nEF", ""}) {
        EXPECT_EQ(room::ReadRoomCode(bad), "") << bad;
    }
}

TEST(RoomDocuments, IdsAndRoundTrip) {
    // The number is padded to six digits, so up to 999999 the ids of one room sort as text in the
    // order of their actions.
    EXPECT_EQ(room::ActionId("ABCDEF", 123), "ABCDEF:000123");
    RoomPlay play({"human", "computer", "off", "human"});
    room::Room read;
    std::string why;
    ASSERT_TRUE(room::FromDocument(room::ToDocument(play.room), read, &why)) << why;
    EXPECT_EQ(read, play.room);
    RoomReplay replay(rules::FourSeatBoard(), play.room);
    const Action action = play.NextAction(replay);
    Action back;
    ASSERT_TRUE(room::FromDocument(room::ToDocument(action), back, &why)) << why;
    EXPECT_EQ(back, action);
    // Documents from a server are checked, never trusted to have our shape.
    nlohmann::json misnamed = room::ToDocument(action);
    // The action is the replay's first, number 1, so an id ending in 9 contradicts its own
    // content.
    misnamed["_id"] = "ABCDEF:000009";
    nlohmann::json mistyped = room::ToDocument(action);
    mistyped["seat"] = "two";
    nlohmann::json outOfRange = room::ToDocument(action);
    outOfRange["seat"] = 7;
    for (const auto& bad : {misnamed, mistyped, outOfRange, nlohmann::json::array()}) {
        EXPECT_FALSE(room::FromDocument(bad, back, &why)) << bad.dump();
    }
}

TEST(DiceCommitment, RevealsOpenOnlyTheirCommitment) {
    const std::string key = room::NewDeviceKey();
    const std::string secret = room::SecretFor(key, "ABCDEF", 2, 0);
    // The same key, room, seat and number give the same secret, which lets a device commit to its
    // next secret now and reveal it at a later roll.
    EXPECT_EQ(secret, room::SecretFor(key, "ABCDEF", 2, 0));
    EXPECT_NE(secret, room::SecretFor(key, "ABCDEF", 2, 1));
    const std::string commitment = room::Commitment(secret);
    EXPECT_TRUE(room::Opens(secret, commitment));
    std::string other = secret;
    // Swaps in b when the character is already a, so the copy differs whatever the secret was.
    other[5] = other[5] == 'a' ? 'b' : 'a';
    for (const std::string& bad : {other, secret.substr(1), std::string(), secret + "0"}) {
        EXPECT_FALSE(room::Opens(bad, commitment)) << bad;
    }
    // Faces spread over all six values.
    std::vector<int> counts(7, 0);
    // Only the number changes from draw to draw, so it alone has to vary the face. An even spread
    // gives 100 of each face; the bound of 60 leaves room for chance.
    for (int n = 0; n < 600; ++n) {
        ++counts[static_cast<std::size_t>(room::DrawFrom("ABCDEF", n, {secret}).drawn)];
    }
    for (int face = 1; face <= 6; ++face) {
        EXPECT_GT(counts[static_cast<std::size_t>(face)], 60) << face;
    }
}

// Two devices apply the same documents, offered in different orders, to the same match, and
// every face is verified; the match follows the rules on their own with the same faces.
TEST(RoomReplay, DevicesAgreeOnAWholeMatch) {
    RoomPlay play({"human", "computer", "human", "human"});
    RoomReplay first(rules::FourSeatBoard(), play.room);
    RoomReplay second(rules::FourSeatBoard(), play.room);
    // A third match, moved by direct calls to the rules; it takes only the faces, picks and pawns
    // from the replay's steps.
    rules::Match alone = first.Match();
    std::vector<Action> written;
    std::vector<room::Reveal> revealed;
    while (first.Match().waiting != rules::Waiting::Over) {
        // Makes a match that never ends fail instead of looping forever.
        ASSERT_LT(written.size(), 5000u);
        const Action action = play.NextAction(first);
        if (action.kind == "roll") {
            for (int s = 0; s < room::RoomSeats; ++s) {
                if (first.Revealing(s) && s != play.room.SeatOf(action.by)) {
                    // Recorded before PlayStep, because Revealing answers for the roll now awaited
                    // and Advance moves on from it.
                    revealed.push_back(play.RevealOf(s, action.roll));
                }
            }
        }
        for (const auto& step : PlayStep(play, first, action)) {
            rules::MatchEvents events;
            if (step.action.kind == "roll") {
                ASSERT_TRUE(rules::Roll(first.Board(), alone, step.drawn, true, step.pick, events));
            } else {
                ASSERT_TRUE(rules::Choose(first.Board(), alone, step.action.pawn, events));
            }
            // Comparing events at each step shows the action at which the two part, not just a
            // different end.
            EXPECT_EQ(events, step.events);
        }
        written.push_back(action);
    }
    EXPECT_EQ(alone, first.Match());
    // The second device reads it all at once, newest first (as a rejoin may).
    for (auto it = written.rbegin(); it != written.rend(); ++it) {
        second.Offer(*it);
    }
    for (const auto& reveal : revealed) {
        second.Offer(reveal);
    }
    // Nothing was applied while the documents came in, so this one call has to work through the
    // whole backlog in number order.
    second.Advance();
    EXPECT_EQ(second.Match(), first.Match());
    EXPECT_TRUE(first.Refused().empty()) << first.Refused().front();
    EXPECT_TRUE(first.DiceFaults().empty());
    // Rolls are numbered from 0, so the next roll's number is also the count of rolls made.
    EXPECT_EQ(first.VerifiedFaces(), first.NextRoll());
    EXPECT_EQ(first.DiceCheckLine(),
              "Dice check: all " + std::to_string(first.NextRoll()) + " faces verified");
}

// Forged actions are refused on every device and their number passes on: nothing changes.
TEST(RoomReplay, RefusesForgedActions) {
    RoomPlay play({"human", "human", "computer", "off"});
    struct Case {
        const char* name;
        void (*forge)(Action&, const RoomPlay&);
        const char* why;
    };
    const Case cases[] = {
        {"another seat's device", [](Action& a, const RoomPlay&) { a.by = "d1"; },
         "does not hold the seat"},
        {"a stranger", [](Action& a, const RoomPlay&) { a.by = "mallory"; }, "without a seat"},
        {"out of turn",
         [](Action& a, const RoomPlay&) {
             // Seat and writer change together: d1 does hold seat 1, so the turn is the only thing
             // wrong.
             a.seat = 1;
             a.by = "d1";
         },
         "out of turn"},
        {"a choice when a roll is awaited",
         [](Action& a, const RoomPlay&) {
             a.kind = "choice";
             a.pawn = 0;
         },
         "no choice"},
        {"a later roll", [](Action& a, const RoomPlay&) { a.roll = 3; }, "no such roll"},
    };
    for (const Case& c : cases) {
        RoomReplay replay(rules::FourSeatBoard(), play.room);
        const rules::Match before = replay.Match();
        Action forged = play.NextAction(replay);
        c.forge(forged, play);
        PlayStep(play, replay, forged);
        EXPECT_EQ(replay.Match(), before) << c.name;
        ASSERT_EQ(replay.Refused().size(), 1u) << c.name;
        EXPECT_NE(replay.Refused()[0].find(c.why), std::string::npos) << replay.Refused()[0];
        // The refused action used up number 1, so the honest one built below carries number 2
        // although the match has not moved.
        EXPECT_EQ(replay.NextNumber(), 2) << c.name;
        // The honest action at the next number goes on as if nothing had been written.
        EXPECT_FALSE(PlayStep(play, replay, play.NextAction(replay)).empty()) << c.name;
    }
    // A computer seat's choice must be the computer's.
    RoomReplay replay(rules::FourSeatBoard(), play.room);
    // Honest play runs until the computer seat has at least two legal pawns, as a single one
    // leaves nothing to forge; the guard ends a run that never gets there.
    for (int guard = 0; guard < 2000; ++guard) {
        const auto& match = replay.Match();
        if (match.waiting == rules::Waiting::Choice && match.current == 2 &&
            rules::LegalChoices(replay.Board(), match).size() > 1) {
            Action forged = play.NextAction(replay);
            for (int pawn : rules::LegalChoices(replay.Board(), match)) {
                // Another legal pawn: the rules alone would allow this move, so the refusal has to
                // come from comparing it with the computer's pawn.
                if (pawn != forged.pawn) {
                    forged.pawn = pawn;
                    break;
                }
            }
            // A copy, because match is bound by reference and could follow the replay as it
            // advances.
            const rules::Match before = match;
            PlayStep(play, replay, forged);
            EXPECT_EQ(replay.Match(), before);
            ASSERT_FALSE(replay.Refused().empty());
            EXPECT_NE(replay.Refused().back().find("not the computer's choice"), std::string::npos);
            return;
        }
        PlayStep(play, replay, play.NextAction(replay));
    }
    FAIL() << "no choice between pawns for the computer seat";
}

// A reveal that does not open its commitment is named on the results line, and its seat is
// handed to the computer; a device that reveals nothing is dropped by another device.
TEST(RoomReplay, FindsBadRevealsAndDropsSilentSeats) {
    RoomPlay play({"human", "human", "human", "off"});
    RoomReplay replay(rules::FourSeatBoard(), play.room);
    Action roll = play.NextAction(replay);
    room::Reveal bad = play.RevealOf(1, 0);
    // Seat 1 committed to its secret 0 but shows its secret 5: one of its own, yet not the one
    // that opens the commitment.
    bad.reveal = play.Secret(1, 5);
    replay.Offer(bad);
    replay.Offer(play.RevealOf(2, 0));
    replay.Offer(roll);
    // The bad reveal does not hold up the roll, which is still applied.
    ASSERT_EQ(replay.Advance().size(), 1u);
    // The line counts from 1 for people: roll 0 and seat 1 appear as roll 1 and seat 2.
    EXPECT_EQ(replay.DiceCheckLine(),
              "Dice check: roll 1: seat 2's reveal does not match its commitment");
    EXPECT_TRUE(replay.ComputerPlayed(1));
    EXPECT_EQ(replay.VerifiedFaces(), 0);

    // Seat 3 reveals nothing for the next roll: the roll waits, then a drop lets it go on.
    while (replay.Match().waiting == rules::Waiting::Choice || replay.Match().current != 0) {
        PlayStep(play, replay, play.NextAction(replay));
    }
    // Seat 0 is now to roll, so d0 writes the roll and its own secret comes with it. Seat 1 is
    // already the computer's, which leaves seat 2 as the only reveal to wait for.
    const int before = replay.NextRoll();
    Action next = play.NextAction(replay);
    replay.Offer(next);
    EXPECT_TRUE(replay.Advance().empty());
    EXPECT_EQ(replay.MissingReveals(), std::vector<int>{2});
    // The drop is numbered after the roll it frees, so the replay has to look past the stalled
    // action to find it. Advance then returns both: the action number moves on by two, the roll
    // number by one.
    Action drop{play.room.code, next.n + 1, 2, "d0", "drop", -1, false, before, "", ""};
    replay.Offer(drop);
    EXPECT_EQ(replay.Advance().size(), 2u);
    EXPECT_EQ(replay.NextRoll(), before + 1);
    EXPECT_EQ(replay.NextNumber(), next.n + 2);
    EXPECT_TRUE(replay.ComputerPlayed(2));
}
