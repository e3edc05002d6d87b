/*
 * Plays seeded or prepared matches in the headless engine and watches the cues that explain the
 * board to a player: the capture pop, the bouncing die, the no-move notice and the first-game
 * hint. The cases step frame by frame until the cue's cause occurs, with a limit on game time,
 * then check that it shows, what it says and when it goes.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/engine/Object.h"
#include "platform/engine/storage/Settings.h"
#include "platform/engine/ui/TextLabel.h"
#include "scenes/board/BoardSceneHints.h"
#include "scenes/board/BoardSceneNoMoveReason.h"
#include "tests/board/BoardMatch.h"

namespace {

// Sums over all four seats, so a capture is noticed whoever made it.
int Captures(BoardMatch& match) {
    int count = 0;
    for (const char* c : {"Red", "Green", "Blue", "Yellow"}) {
        count += match.Seat(c)->stats.capturesMade;
    }
    return count;
}

TEST(FeedbackCues, ACapturePopsCapturedOverItsSquareForASecond) {
    BoardMatch match("ai:tovrine,ai:plumco,ai:vessaly,ai:gorrant", 3);
    Object* pop = match.Named("CapturedPop");
    ASSERT_NE(pop, nullptr);
    EXPECT_FALSE(pop->ActiveSelf());
    while (Captures(match) == 0 && match.Now() < 1200) {
        match.host.Frames(1);
    }
    // The loop also ends at its time limit, so this tells a capture from a match that had none.
    ASSERT_GT(Captures(match), 0);
    match.host.Frames(1);
    EXPECT_TRUE(pop->ActiveSelf());
    EXPECT_EQ(pop->GetComponent<TextLabel>()->text, "Captured!");
    match.host.Seconds(1);
    EXPECT_FALSE(pop->ActiveSelf()) << "gone within the second";
}

TEST(FeedbackCues, TheDieBouncesWhileItRollsAndSettlesOnItsPlace) {
    BoardMatch match("ai:tovrine,ai:plumco,off,off", 5);
    Object* die = match.Named("Dice-Red");
    const Vec3 rest = die->localPosition;
    float highest = rest.y;
    // The first computer roll comes a second after the start and shows faces for 0.55 s.
    for (int frame = 0; frame < 120; ++frame) {
        match.host.Frames(1);
        highest = std::max(highest, die->localPosition.y);
    }
    EXPECT_GT(highest, rest.y + 0.05f);
    match.host.Seconds(0.5);
    // If Red still has the turn, its die may be in the air again for another roll, so the resting
    // height is checked only once the turn has moved on.
    if (match.Manager().current_player.Get() != match.Seat("Red")) {
        EXPECT_EQ(die->localPosition.y, rest.y);
    }
}

TEST(FeedbackCues, ANoMoveSaysWhyOverTheBaseClearOfTheDie) {
    BoardMatch match("ai:tovrine,ai:plumco,off,off", 3);
    Object* text = match.Named("Dice-Red-NoMoveText");
    ASSERT_NE(text, nullptr);
    while (!text->ActiveInHierarchy() && match.Now() < 120) {
        match.host.Frames(1);
    }
    ASSERT_TRUE(text->ActiveInHierarchy());
    const auto* label = text->GetComponent<TextLabel>();
    // The expected text is worked out from the live match: whether Red has a pawn out of its base,
    // and the number just thrown.
    EXPECT_EQ(label->text, BoardSceneNoMoveReason::Reason(!match.Seat("Red")->alivePawns.empty(),
                                                          match.Manager().diceSideThrown));
    EXPECT_EQ(BoardSceneNoMoveReason::Reason(false, 4), "Need a 6 to leave base");
    EXPECT_EQ(BoardSceneNoMoveReason::Reason(true, 5), "No pawn can move 5");
    match.host.Frames(10);
    EXPECT_TRUE(text->ActiveInHierarchy()) << "it stays while the notice shows";
    // Beside the die, not over the face just rolled.
    Engine& engine = match.GetEngine();
    // The die is a world object and the label a canvas one, so the die's position goes through
    // screen space to canvas units before the two are compared.
    const Vec2 die = engine.GetCanvas().ScreenToCanvas(
        engine.MainCamera().WorldToScreen(match.Named("Dice-Red")->Position()));
    const Rect area = label->CanvasRect();
    // Measured between centres and only vertically: a label 40 units high must be centred more
    // than 40 / 2 + 20 = 40 units above or below the die.
    EXPECT_GT(std::abs(area.center.y - die.y), area.size.y / 2 + 20);
}

TEST(FeedbackCues, ANewPlayerIsToldToTapTheDieAtMostTwice) {
    for (int before : {0, 1, 2}) {
        HeadlessEngine host;
        // The count has to be stored before the scene loads. BoardMatch loads it in its
        // constructor, so the engine is set up by hand here.
        host.engine.GetSettings().SetInt(BoardSceneHints::SettingsKey, before);
        LaunchOptions launch;
        launch.seats = "human:tovrine,ai:plumco,off,off";
        std::string error;
        ASSERT_TRUE(RegisterScenes(host.engine, launch, &error)) << error;
        host.engine.LoadScene("BoardScene");
        host.Frames(3);
        Object* card = host.engine.FindByName("HintCard", true);
        ASSERT_NE(card, nullptr);
        EXPECT_EQ(card->ActiveSelf(), before < 2) << before;
        // Showing the card is what counts, not tapping: 0 becomes 1, 1 becomes 2, and 2 stays 2
        // with the card hidden.
        EXPECT_EQ(host.engine.GetSettings().GetInt(BoardSceneHints::SettingsKey),
                  before < 2 ? before + 1 : before);
        if (before < 2) {
            EXPECT_EQ(host.engine.FindByName("HintText")->GetComponent<TextLabel>()->text,
                      "Tap the die");
            host.Seconds(BoardSceneHints::ShownSeconds + 0.1);
            EXPECT_FALSE(card->ActiveSelf());
        }
    }
}

}  // namespace
