/*
 * Drives the menu's character carousel and seat controls by taps and checks who holds which
 * character. The pool lists the free characters plus the one of the current seat, and global_index
 * points at that one. Selecting another seat takes the old seat's character out of the pool and
 * puts the new seat's at the end. Expected pools are therefore written out in order, because the
 * order decides what the next step of the carousel shows. Human and computer counts are followed
 * alongside.
 */
#include <gtest/gtest.h>

#include "platform/engine/ui/SwitchWidget.h"
#include "platform/engine/ui/TextLabel.h"
#include "tests/menu/MenuFixture.h"

namespace {

using Keys = std::vector<std::string>;

class CharacterCarousel : public testing::Test {
public:
    MenuFixture f;

    // Turns character numbers, counted from 1, into the names the fixture reports, so that
    // expected lists stay short.
    Keys Characters(std::initializer_list<int> list) const {
        Keys keys;
        for (int k : list) {
            keys.push_back(f.Character(k));
        }
        return keys;
    }
    std::string Middle() const { return f.Menu().midImage->sprite->name; }
    std::string Left() const { return f.Menu().leftImage->sprite->name; }
    int Humans() const { return f.Manager().numberOfPlayers; }
    int Computers() const { return f.Manager().numberOfAI; }
};

TEST_F(CharacterCarousel, OpensWithSeatKHoldingCharacterKAndTheFirstCharacterLastInThePool) {
    ASSERT_EQ(f.Manager().allCharacters.size(), 7u);
    EXPECT_EQ((Keys{f.Shown(0), f.Shown(1), f.Shown(2), f.Shown(3)}), Characters({1, 2, 3, 4}));
    EXPECT_EQ(f.Menu().currentPlayer, &f.Seat(0));
    // Characters 2, 3 and 4 are held by the other seats. Character 1 stays in the pool although
    // the first seat shows it, since that seat is current.
    EXPECT_EQ(f.Pool(), Characters({5, 6, 7, 1}));
    EXPECT_EQ(Middle(), f.Character(1));
    EXPECT_EQ(Left(), f.Character(7));
    // The carousel opens at the end of the pool, so there is nothing to step to on the right.
    EXPECT_FALSE(f.Shows("CharacterRightHolder"));
    EXPECT_EQ(f.Menu().midText->text, "Tovrine");
    EXPECT_EQ((std::pair{Humans(), Computers()}), (std::pair{4, 0}));
}

TEST_F(CharacterCarousel, SteppingLeftGivesEachCharacterToTheSeatAndStopsAtTheFirst) {
    // The index goes from 3 to 2, 1 and 0 over the pool 5, 6, 7, 1.
    for (int k : {7, 6, 5}) {
        ASSERT_TRUE(f.Tap("CharacterPrev"));
        EXPECT_EQ(Middle(), f.Character(k));
        EXPECT_EQ(f.Shown(0), f.Character(k));
        EXPECT_TRUE(f.Shows("CharacterRightHolder"));
    }
    EXPECT_FALSE(f.Shows("CharacterLeftHolder"));
    // No wrap: one step more does nothing.
    ASSERT_TRUE(f.Tap("CharacterPrev"));
    EXPECT_EQ(Middle(), f.Character(5));
    EXPECT_EQ(f.Manager().global_index, 0);
    // Nor past the other end.
    for (int step = 0; step < 5; ++step) {
        // Five steps are two more than the three needed to reach the end from index 0.
        f.Tap("CharacterNext");
    }
    EXPECT_EQ(Middle(), f.Character(1));
    EXPECT_EQ(f.Manager().global_index, 3);
}

TEST_F(CharacterCarousel, SelectingAnotherSeatKeepsTheChosenCharacterAndBringsItsOwnToTheEnd) {
    f.Tap("CharacterPrev");
    ASSERT_EQ(f.Shown(0), f.Character(7));
    f.Tap("CharacterPrev");
    ASSERT_EQ(f.Shown(0), f.Character(6));
    ASSERT_TRUE(f.Tap("MenuSeat-Blue-Card"));
    EXPECT_EQ(f.Shown(0), f.Character(6));
    // Red keeps 6, which leaves the pool 5, 6, 7, 1 as 5, 7, 1. Blue's own character 3 is then
    // added at the end.
    EXPECT_EQ(f.Pool(), Characters({5, 7, 1, 3}));
    EXPECT_EQ(Middle(), f.Character(3));
    EXPECT_EQ(f.Menu().currentPlayer, &f.Seat(2));
    EXPECT_EQ(f.Menu().highlight->sprite, f.Seat(2).highlight);
}

TEST_F(CharacterCarousel, ASeatTurnedOffGivesItsCharacterBackAndTheCurrentSeatStays) {
    f.Tap("MenuSeat-Green-Card");
    ASSERT_TRUE(f.Tap("MenuSeat-Yellow-Off"));
    EXPECT_EQ(f.Shown(3), f.Manager().blank->name);
    EXPECT_EQ(f.Seat(3).char_name, nullptr);
    EXPECT_EQ(f.Menu().currentPlayer, &f.Seat(1));
    // Selecting green made the pool 5, 6, 7, 2. Yellow's character 4 goes in before the last
    // entry, so the current seat's character remains at the end.
    EXPECT_EQ(f.Pool(), Characters({5, 6, 7, 4, 2}));
    EXPECT_EQ(Middle(), f.Character(2));
    EXPECT_EQ(Humans(), 3);
}

TEST_F(CharacterCarousel, TurningOffTheCurrentSeatMakesTheFirstSeatOnCurrent) {
    // Red was current, so green takes over and the pool becomes 5, 6, 7, 1, 2. Selecting blue then
    // swaps the 2 for a 3.
    f.Tap("MenuSeat-Red-Off");
    f.Tap("MenuSeat-Blue-Card");
    ASSERT_TRUE(f.Tap("MenuSeat-Blue-Off"));
    EXPECT_EQ(f.Menu().currentPlayer, &f.Seat(1));
    EXPECT_EQ(Middle(), f.Character(2));
    EXPECT_EQ((Keys{f.Shown(1), f.Shown(3)}), Characters({2, 4}));
    // Blue's 3 stays in the pool when blue goes off, and green's 2 is added behind it as green
    // becomes current.
    EXPECT_EQ(f.Pool(), Characters({5, 6, 7, 1, 3, 2}));
}

TEST_F(CharacterCarousel, TwoToFourSeatsStayOn) {
    // Four on: no seat can be turned on (a seat that is on offers only its off control).
    f.Menu().ToggleOn(0);
    // The call is made directly because the control is hidden, and the limit must hold without
    // relying on that.
    EXPECT_EQ(Humans(), 4);
    f.Tap("MenuSeat-Red-Off");
    f.Tap("MenuSeat-Green-Off");
    EXPECT_EQ(Humans(), 2);
    // Two on: neither goes off.
    EXPECT_TRUE(f.Tap("MenuSeat-Blue-Off"));
    // The tap itself is taken, so it is the menu's lower limit of two that keeps the seat on.
    EXPECT_TRUE(f.Tap("MenuSeat-Yellow-Off"));
    EXPECT_EQ(Humans(), 2);
    EXPECT_TRUE(f.Seat(2).isActive && f.Seat(3).isActive);
    // A seat that is off cannot go off again.
    f.Menu().ToggleOff(0);
    EXPECT_EQ(Humans(), 2);
    // A tap on the card of a seat that is off neither selects it nor gives it a character.
    EXPECT_TRUE(f.Tap("MenuSeat-Red-Card"));
    EXPECT_NE(f.Menu().currentPlayer, &f.Seat(0));
    EXPECT_EQ(f.Shown(0), f.Manager().blank->name);
}

TEST_F(CharacterCarousel, ASeatTurnedOnAgainKeepsItsKindAndTakesItsFormerCharacter) {
    f.Tap("MenuSeat-Green-Card");
    f.Tap("ComputerSwitch");
    ASSERT_EQ((std::pair{Humans(), Computers()}), (std::pair{3, 1}));
    // Red is made current first, so that turning green off returns its character to the pool
    // without changing the current seat.
    f.Tap("MenuSeat-Red-Card");
    ASSERT_TRUE(f.Tap("MenuSeat-Green-Off"));
    EXPECT_EQ((std::pair{Humans(), Computers()}), (std::pair{3, 0}));
    ASSERT_TRUE(f.Tap("MenuSeat-Green-On"));
    // The kind is kept while the seat is off; the seat merely drops out of the counts until it
    // returns.
    EXPECT_FALSE(f.Seat(1).isPlayer);
    EXPECT_EQ((std::pair{Humans(), Computers()}), (std::pair{3, 1}));
    // Turning green off left the pool as 5, 6, 7, 2, 1. Red's 1 leaves when red stops being
    // current, so green finds its 2 at the end.
    EXPECT_EQ(f.Shown(1), f.Character(2));
    EXPECT_EQ(f.Menu().currentPlayer, &f.Seat(1));
    // With a carousel step between, it takes the character then at the end of the pool.
    f.Tap("MenuSeat-Red-Card");
    f.Tap("MenuSeat-Green-Off");
    // Red moves from 1 to 2 in the pool 5, 6, 7, 2, 1. When green comes back, red keeps the 2 and
    // the last entry, 1, goes to green.
    f.Tap("CharacterPrev");
    const std::string last = f.Pool().back();
    f.Tap("MenuSeat-Green-On");
    EXPECT_EQ(f.Shown(1), last);
}

TEST_F(CharacterCarousel, TheSwitchesShowTheKindWithoutActingAndActOnlyOnAChange) {
    f.Tap("MenuSeat-Blue-Card");
    f.Tap("ComputerSwitch");
    ASSERT_EQ((std::pair{Humans(), Computers()}), (std::pair{3, 1}));
    // Selecting a human seat then the computer seat flips both switches, counts untouched.
    f.Tap("MenuSeat-Red-Card");
    EXPECT_TRUE(f.Menu().player->IsOn());
    f.Tap("MenuSeat-Blue-Card");
    EXPECT_FALSE(f.Menu().player->IsOn());
    EXPECT_TRUE(f.Menu().ai->IsOn());
    // Setting the switches to show a seat's kind must not run their handlers' change of kind, or
    // selecting a seat would alter the counts.
    EXPECT_EQ((std::pair{Humans(), Computers()}), (std::pair{3, 1}));
    // The switch of the kind the seat has already changes nothing, not even itself.
    f.Tap("ComputerSwitch");
    EXPECT_TRUE(f.Menu().ai->IsOn());
    // Called directly, the handler must also leave a seat that is already of this kind alone, or
    // it would be counted twice.
    f.Menu().ToggleAI();
    EXPECT_EQ((std::pair{Humans(), Computers()}), (std::pair{3, 1}));
    f.Tap("HumanSwitch");
    EXPECT_EQ((std::pair{Humans(), Computers()}), (std::pair{4, 0}));
    f.Menu().TogglePlayer();
    EXPECT_EQ((std::pair{Humans(), Computers()}), (std::pair{4, 0}));
    // Every seat may be a computer seat.
    for (const char* seat : {"Red", "Green", "Blue", "Yellow"}) {
        f.Tap(std::string("MenuSeat-") + seat + "-Card");
        f.Tap("ComputerSwitch");
    }
    EXPECT_EQ((std::pair{Humans(), Computers()}), (std::pair{0, 4}));
}

TEST_F(CharacterCarousel, FlippingASeatInTheCountsAloneChecksNoLimit) {
    f.Menu().ToggleONOF(2);
    EXPECT_FALSE(f.Seat(2).isActive);
    EXPECT_EQ(Humans(), 3);
    // The portrait stays, since this call changes the active flag and the counts but hands no
    // character back.
    EXPECT_EQ(f.Shown(2), f.Character(3));
    f.Menu().ToggleONOF(2);
    EXPECT_EQ(Humans(), 4);
}

TEST_F(CharacterCarousel, OnlyTheCurrentSeatPulses) {
    f.Tap("MenuSeat-Green-Card");
    f.host.Seconds(0.5);
    // Half a second is enough for the pulse to have grown the card by more than 5 percent.
    EXPECT_GT(f.Named("MenuSeat-Green-Card")->localScale.x, 1.05f);
    EXPECT_FLOAT_EQ(f.Named("MenuSeat-Red-Card")->localScale.x, 1.f);
    f.Tap("MenuSeat-Red-Card");
    f.host.Seconds(0.5);
    // A card that loses the selection must go back to its full rest size, not stop partway through
    // the pulse.
    EXPECT_FLOAT_EQ(f.Named("MenuSeat-Green-Card")->localScale.x, 1.f);
    EXPECT_GT(f.Named("MenuSeat-Red-Card")->localScale.x, 1.05f);
}

}  // namespace
