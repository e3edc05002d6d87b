/*
 * Checks what a player sees and touches on the board: tap areas, markers, stack badges, dice, the
 * no-move notice, seat pictures and the results panel. Staged tests put pawns and rolls directly
 * into a match through HumanBoard, then run frames before looking, because the cues follow the
 * match state from frame to frame. Tests of whole matches let computer seats play to the end and
 * record sounds and turn changes through callbacks. Objects are looked up by name, so the names
 * built in the scene are part of what these tests rely on.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <vector>

#include "match/Dice.h"
#include "match/Point.h"
#include "platform/engine/Input.h"
#include "platform/engine/SpriteRenderer.h"
#include "platform/engine/ui/TextLabel.h"
#include "platform/engine/ui/Widget.h"
#include "scenes/board/BoardSceneDieCue.h"
#include "scenes/board/BoardSceneMarkerPulse.h"
#include "scenes/board/BoardSceneMatchEnd.h"
#include "scenes/board/BoardSceneResultsEntrance.h"
#include "tests/board/BoardMatch.h"
#include "tests/match/MatchStaging.h"

namespace {

// Two human seats, Red to move, with pawns put where a case needs them.
struct HumanBoard {
    HumanBoard() : match("human:tovrine,human:plumco,off,off") {}

    // Stand a pawn on entry `index` of a seat's route, as if it had walked there.
    void Place(Pawn* pawn, const Player* routeOf, int index) {
        Player* seat = pawn->player;
        auto& base = seat->deadPawns;
        // A pawn still in the base moves from one list to the other. One that is already out is
        // not found here and must not be added to alivePawns a second time.
        if (auto it = std::find(base.begin(), base.end(), pawn); it != base.end()) {
            base.erase(it);
            seat->alivePawns.push_back(pawn);
        }
        const Object* square = routeOf->waypoints[static_cast<std::size_t>(index)];
        // Seats number the same square differently, so the index on routeOf's route is turned into
        // the pawn's own by looking for the square object. Placing Green's pawn at Red's entry 49
        // therefore stores Green's number for that square, not 49. The square has to lie on both
        // routes.
        const auto at = std::find(seat->waypoints.begin(), seat->waypoints.end(), square);
        PlaceInMatch(match.Manager(), pawn, static_cast<int>(at - seat->waypoints.begin()));
        pawn->isDead = false;
        pawn->start_index = static_cast<int>(at - seat->waypoints.begin());
        pawn->nextWaypointIndex = pawn->start_index + 1;
        pawn->Owner()->SetPosition(square->Position());
        pawn->movePoint->SetPosition(square->Position());
        // The pawn is added to the new square but not taken off an old one. To move a pawn that
        // already stands somewhere, call RemovePawnFromPoint on its square first.
        pawn->PointAt(pawn->start_index)->AddPawnToPoint(pawn);
    }
    // Red has rolled `value` and chooses a pawn.
    void RedChooses(int value) {
        // The roll and the waiting state come first, because which pawns get highlighted depends
        // on the value rolled.
        AwaitChoiceInMatch(match.Manager(), red, value);
        red->HighlightAlivePawns();
    }
    Vec2 Pixel(const Object* o) { return Camera().WorldToScreen(o->Position()); }
    void TapAt(Vec2 pixel) {
        match.GetEngine().GetInput().Tap(pixel);
        // The tap takes effect in a frame, so one is run here and callers can check the result
        // straight away.
        match.host.Frames(1);
    }
    // The method has the same name as the type and hides it inside this struct, so the return type
    // needs the word class in front.
    const class Camera& Camera() { return match.GetEngine().MainCamera(); }

    // Must stay ahead of the two seats, which are looked up in it while they are initialised.
    BoardMatch match;
    Player* red = match.Seat("Red");
    Player* green = match.Seat("Green");
};

// Red's pawn shares a square with Green's two squares before Red's home column, and a 3 takes
// it in: it keeps its half size while it waits for the tap (only an ordinary marker brings a
// pawn back to its rest size).
void HalfSizeAndMovable(HumanBoard& b, Pawn* mine) {
    b.Place(mine, b.red, 49);
    b.Place(b.green->pawns[0], b.red, 49);
    // Gives the shared square time to shrink both pawns before the roll is staged.
    b.match.host.Seconds(0.5);
    b.RedChooses(3);
    ASSERT_TRUE(mine->uniqueHiglight->ActiveSelf());
    ASSERT_FLOAT_EQ(mine->Owner()->localScale.x, mine->player_original_scale / 2)
        << "two seats share the square";
}

TEST(BoardCues, ATapAtTheEdgeOfAHalfSizePawnsLeastAreaChoosesIt) {
    HumanBoard b;
    Pawn* mine = b.red->pawns[0];
    HalfSizeAndMovable(b, mine);
    const float pixelsPerUnit = b.Camera().PixelsPerUnit();
    const float drawn = mine->Owner()->GetComponent<SpriteRenderer>()->WorldBounds().size.x;
    // With less than 20 px drawn, the picture reaches under 10 px from its centre. A tap 21 px
    // away can then only count because of the larger tap area.
    ASSERT_LT(drawn * pixelsPerUnit, 20) << "the pawn is drawn small";

    // Red's pawn stands up and to the left, Green's down and to the left: tap to the left.
    const Vec2 centre = b.Pixel(mine->Owner());
    // Half of the 44 px area is 22 px, so 23 px misses by one pixel and 21 px hits by one. The
    // miss leaves the seat in Selection, which lets the second tap choose.
    b.TapAt({centre.x - 23, centre.y});
    EXPECT_EQ(b.red->state, State::Selection) << "outside the 44 px area nothing is chosen";
    b.TapAt({centre.x - 21, centre.y});
    EXPECT_EQ(b.red->selected_pawn, mine);
    EXPECT_EQ(b.red->state, State::Movement);
}

TEST(BoardCues, OverlappingTapAreasGoToTheNearestPawnThatCanMove) {
    HumanBoard b;
    Pawn* first = b.red->pawns[0];
    Pawn* second = b.red->pawns[1];
    b.Place(first, b.red, 5);
    b.Place(second, b.red, 6);
    b.match.host.Seconds(0.5);
    b.RedChooses(3);
    const Vec2 a = b.Pixel(first->Owner());
    const Vec2 c = b.Pixel(second->Owner());
    const float apart = std::hypot(c.x - a.x, c.y - a.y);
    ASSERT_LT(apart, 44) << "the two areas overlap";
    // Inside both areas, nearer the first pawn (which was made before the second).
    const float t = 16 / apart;
    // The tap lies 16 px from the first pawn on the line to the second. With the pawns 36 px
    // apart, t is 16 / 36 = 0.44 and the second pawn is 20 px away, so the first is nearer while
    // both areas are hit.
    b.TapAt({a.x + (c.x - a.x) * t, a.y + (c.y - a.y) * t});
    EXPECT_EQ(b.red->selected_pawn, first);
}

TEST(BoardCues, ATapOnAPawnThatCannotMoveGoesToTheMovablePawnBeside) {
    HumanBoard b;
    Pawn* movable = b.red->pawns[0];
    b.Place(movable, b.red, 5);
    b.match.host.Seconds(0.5);
    b.RedChooses(3);
    // Red's pawns in the base cannot move on a 3; the one on the track can, and its area
    // covers a tap just beside it.
    const Vec2 centre = b.Pixel(movable->Owner());
    // 20 px is still within the 22 px that the area reaches from its centre.
    b.TapAt({centre.x, centre.y + 20});
    EXPECT_EQ(b.red->selected_pawn, movable);
}

TEST(BoardCues, MarkersBreatheAndKeepMostOfTheirSizeOnASharedSquare) {
    HumanBoard b;
    Pawn* mine = b.red->pawns[0];
    HalfSizeAndMovable(b, mine);
    Object* mark = mine->uniqueHiglight;
    ASSERT_TRUE(mark->ActiveSelf());
    // The start values lie outside any real scale, so the first frame replaces both.
    float least = 1e9f;
    float most = 0;
    for (int frame = 0; frame < 60; ++frame) {
        b.match.host.Frames(1);
        // The world scale includes the halved pawn the marker hangs on, so it can be compared with
        // the pawn's full rest size below.
        const float world = mark->LossyScale().x;
        least = std::min(least, world);
        most = std::max(most, world);
        ASSERT_FLOAT_EQ(mine->Owner()->localScale.x, mine->player_original_scale / 2)
            << "the pawn keeps the size the square gives it";
    }
    // The factor 0.999 leaves room for float rounding at the smallest point of the pulse.
    EXPECT_GE(least,
              mine->player_original_scale * BoardSceneMarkerPulse::DefaultLeastShare * 0.999f);
    EXPECT_GT(most, least * 1.08f) << "the marker breathes";
}

TEST(BoardCues, AStackOfOneSeatsPawnsShowsHowManyStandThere) {
    HumanBoard b;
    b.Place(b.red->pawns[0], b.red, 5);
    b.Place(b.red->pawns[1], b.red, 5);
    b.match.host.Seconds(0.5);
    // Each pawn has a separate badge object per count, and at most the one on top of the stack is
    // shown. A third pawn therefore hides Red-1's badge for 2 and shows Red-2's badge for 3,
    // instead of changing a text.
    EXPECT_FALSE(b.match.Named("Pawn-Red-0-Count-2")->ActiveSelf());
    EXPECT_TRUE(b.match.Named("Pawn-Red-1-Count-2")->ActiveSelf()) << "on the top pawn";
    b.Place(b.red->pawns[2], b.red, 5);
    b.match.host.Seconds(0.5);
    EXPECT_FALSE(b.match.Named("Pawn-Red-1-Count-2")->ActiveSelf());
    EXPECT_TRUE(b.match.Named("Pawn-Red-2-Count-3")->ActiveSelf());
}

// The badges change only when the count does: they follow it down as well as up, and back.
TEST(BoardCues, AStackCountGoesWhenTheStackBreaksUpAndComesBack) {
    HumanBoard b;
    Pawn* first = b.red->pawns[0];
    Pawn* second = b.red->pawns[1];
    b.Place(first, b.red, 5);
    b.Place(second, b.red, 5);
    b.match.host.Seconds(0.5);
    Object* badge = b.match.Named("Pawn-Red-1-Count-2");
    ASSERT_TRUE(badge->ActiveSelf());
    // The old square is fetched before the move, because Place overwrites start_index and PointAt
    // would then give the new square.
    Point* square = second->PointAt(second->start_index);
    square->RemovePawnFromPoint(second);
    b.Place(second, b.red, 9);
    b.match.host.Frames(1);
    // With the pawns on separate squares no badge may be left on either of them, whatever its
    // count: a pawn standing alone shows none.
    for (int n = 2; n <= 4; ++n) {
        for (const char* pawn : {"Pawn-Red-0-Count-", "Pawn-Red-1-Count-"}) {
            EXPECT_FALSE(b.match.Named(pawn + std::to_string(n))->ActiveSelf()) << pawn << n;
        }
    }
    square->RemovePawnFromPoint(first);
    // Now the first pawn joins the second, so it is the later arrival and carries the badge,
    // although its number is lower.
    b.Place(first, b.red, 9);
    b.match.host.Frames(1);
    EXPECT_TRUE(b.match.Named("Pawn-Red-0-Count-2")->ActiveSelf()) << "on the top pawn";
    EXPECT_FALSE(badge->ActiveSelf());
    // The walking pawn counts no more the moment it leaves.
    b.red->selected_pawn = first;
    // The pawn is still registered on the square and has not moved. Being the selected pawn of a
    // seat in Movement is enough to take it out of the count, which drops from two to one.
    b.red->state = State::Movement;
    b.match.host.Frames(1);
    EXPECT_FALSE(b.match.Named("Pawn-Red-0-Count-2")->ActiveSelf());
}

const Color& Tint(BoardMatch& match, const std::string& die) {
    return match.Named(die)->GetComponent<SpriteRenderer>()->color;
}

TEST(BoardCues, OnlyTheDieInPlayLooksLiveAndTheOthersKeepTheirLastFace) {
    HumanBoard b;
    GameManger& manager = b.match.Manager();
    Input& input = b.match.GetEngine().GetInput();
    EXPECT_EQ(Tint(b.match, "Dice-Red").a, 1.f);
    EXPECT_LT(Tint(b.match, "Dice-Green").a, 1.f);
    EXPECT_TRUE(b.match.Named("Dice-Red-Glow")->ActiveSelf()) << "Red's die waits for its tap";
    EXPECT_FALSE(b.match.Named("Dice-Green-Glow")->ActiveSelf());

    // Red plays its turn as a person would until the turn passes to Green.
    for (int frame = 0; frame < 60 * 60 && manager.current_player.Is(b.red); ++frame) {
        // The die is tapped only when the seat is idle and a roll is allowed, and in Selection the
        // first pawn that accepts a tap is taken. In other states the loop just lets frames pass.
        // If the turn never passed on, the frame limit would end the loop and the assertion after
        // it would fail.
        if (b.red->state == State::Idle && manager.allowRoll) {
            input.TapObject(*b.match.Named("Dice-Red"));
        } else if (b.red->state == State::Selection) {
            for (Pawn* pawn : b.red->pawns) {
                if (pawn->AcceptsTap()) {
                    input.TapObject(*pawn->Owner());
                    break;
                }
            }
        }
        b.match.host.Frames(1);
    }
    ASSERT_TRUE(manager.current_player.Is(b.green));
    // Taken after the hand-over, so it is the face of Red's final roll, and the 120 frames that
    // follow belong to Green's turn.
    const SpritePtr redFace = b.match.Named("Dice-Red")->GetComponent<SpriteRenderer>()->sprite;
    for (int frame = 0; frame < 120; ++frame) {
        b.match.host.Frames(1);
        ASSERT_EQ(b.match.Named("Dice-Red")->GetComponent<SpriteRenderer>()->sprite, redFace)
            << "a die keeps its last face";
    }
    EXPECT_LT(Tint(b.match, "Dice-Red").a, 1.f);
    EXPECT_LT(Tint(b.match, "Dice-Red").r, 1.f);
    EXPECT_EQ(Tint(b.match, "Dice-Green").a, 1.f);
    EXPECT_FALSE(b.match.Named("Dice-Red-Glow")->ActiveSelf());
    EXPECT_TRUE(b.match.Named("Dice-Green-Glow")->ActiveSelf());

    // One frame after the tap the die is already rolling, so the glow must go at once and not when
    // the roll ends.
    input.TapObject(*b.match.Named("Dice-Green"));
    b.match.host.Frames(1);
    EXPECT_FALSE(b.match.Named("Dice-Green-Glow")->ActiveSelf()) << "no glow while it rolls";
}

// Shown, faded and hidden again, as often as a seat's turn passes with no move.
TEST(BoardCues, TheNoMoveNoticeFadesOutAndShowsAgainForTheNextTurnWithoutAMove) {
    HumanBoard b;
    Object* notice = b.match.Named("Dice-Red-NoMove");
    const SpriteRenderer* picture = notice->GetComponent<SpriteRenderer>();
    ASSERT_FALSE(notice->ActiveSelf());
    // The second round starts from a notice that has faded to nothing, and so proves that its
    // alpha is set back to 1.
    for (int round = 0; round < 2; ++round) {
        // Raising the counter by hand is all it takes to bring the notice up; no roll or turn
        // change is needed.
        ++b.red->stats.turnsWithoutMove;
        b.match.host.Frames(1);
        ASSERT_TRUE(notice->ActiveSelf()) << "round " << round;
        EXPECT_EQ(picture->color.a, 1.f);
        // Stops halfway through the fade, where the alpha must lie strictly between 0 and 1. A
        // further whole fade time then ends half a fade past the end, clear of rounding at the
        // boundary.
        b.match.host.Seconds(BoardSceneDieCue::NoticeSeconds -
                             BoardSceneDieCue::NoticeFadeSeconds / 2);
        EXPECT_TRUE(notice->ActiveSelf());
        EXPECT_GT(picture->color.a, 0.f);
        EXPECT_LT(picture->color.a, 1.f) << "fading";
        b.match.host.Seconds(BoardSceneDieCue::NoticeFadeSeconds);
        EXPECT_FALSE(notice->ActiveSelf());
        EXPECT_EQ(picture->color.a, 0.f);
    }
}

TEST(BoardCues, SeatsShowWhoPlaysThemAndAnEmptySeatLooksEmpty) {
    BoardMatch match("human:tovrine,ai:plumco,off,ai:vessaly");
    match.host.Frames(2);
    EXPECT_TRUE(match.Named("Kind-Red-Human")->ActiveSelf());
    EXPECT_FALSE(match.Named("Kind-Red-Computer")->ActiveSelf());
    EXPECT_TRUE(match.Named("Kind-Green-Computer")->ActiveSelf());
    EXPECT_FALSE(match.Named("Kind-Blue-Human")->ActiveSelf());
    EXPECT_FALSE(match.Named("Kind-Blue-Computer")->ActiveSelf());
    EXPECT_TRUE(match.Named("Empty-Blue")->ActiveSelf());
    EXPECT_FALSE(match.Named("Empty-Red")->ActiveSelf());
    // The rules still give the empty seat its blank portrait; it is only not drawn.
    const SpriteRenderer* blue = match.Seat("Blue")->image;
    EXPECT_EQ(blue->sprite, match.Manager().blank);
    EXPECT_EQ(blue->color.a, 0.f);
    EXPECT_EQ(match.Seat("Red")->image->color.a, 1.f);
}

TEST(BoardCues, ASeatLeavingTheMatchLooksEmptyAndComingBackShowsItsBadgeAgain) {
    BoardMatch match("human:tovrine,ai:plumco,off,off");
    match.host.Frames(2);
    GameManger& manager = match.Manager();
    // A copy, not a reference: it keeps Green's handle and the seat order, so that the list can be
    // put back below.
    const auto all = manager.players;
    // Only the manager's list changes. The seat object stays in the scene, so its look has to
    // follow from its absence in that list.
    std::erase_if(manager.players,
                  [&](const Handle<Player>& h) { return h.Is(match.Seat("Green")); });
    match.host.Frames(1);
    EXPECT_TRUE(match.Named("Empty-Green")->ActiveSelf());
    EXPECT_FALSE(match.Named("Kind-Green-Computer")->ActiveSelf());
    EXPECT_EQ(match.Seat("Green")->image->color.a, 0.f);
    manager.players = all;
    match.host.Frames(1);
    EXPECT_FALSE(match.Named("Empty-Green")->ActiveSelf());
    EXPECT_TRUE(match.Named("Kind-Green-Computer")->ActiveSelf());
    EXPECT_EQ(match.Seat("Green")->image->color.a, 1.f);
}

// What a two-computer match sounds like and when its turns pass, frame by frame.
struct Timeline {
    std::vector<std::pair<long, std::string>> sounds;
    std::vector<long> handOvers;
    std::vector<long> notices;
    std::string report;
};

Timeline Play(bool cues) {
    Timeline t;
    BoardMatch match("ai:tovrine,ai:plumco,off,off", 5);
    long frame = 0;
    // Each request is stored with the current frame count, so comparing two timelines also
    // compares when a sound was asked for, not just which one.
    match.Audio().onRequest = [&](const SoundRequest& r) {
        t.sounds.emplace_back(frame, r.set + "/" + r.key);
    };
    std::vector<Object*> notices;
    for (const char* c : {"Red", "Green"}) {
        auto* cue = match.Named(std::string("Dice-") + c)->GetComponent<BoardSceneDieCue>();
        // Only the cue component is switched off. The die and its notice object remain, so the
        // rest of the match is the same in both runs.
        cue->enabled = cues;
        notices.push_back(match.Named(std::string("Dice-") + c + "-NoMove"));
    }
    std::vector<bool> shown(notices.size(), false);
    Player* turn = match.Manager().current_player.Get();
    match.PlayToEnd(3600, [&] {
        ++frame;
        // A hand-over is noticed by comparing the current player with the one remembered from the
        // frame before.
        if (!match.Manager().current_player.Is(turn)) {
            turn = match.Manager().current_player.Get();
            t.handOvers.push_back(frame);
        }
        for (std::size_t k = 0; k < notices.size(); ++k) {
            const bool now = notices[k]->ActiveSelf();
            // Records only the frame in which a notice appears, not the frames it stays up. Both
            // this and the hand-over use the same counter, which is what allows them to be matched
            // later.
            if (now && !shown[k]) {
                t.notices.push_back(frame);
            }
            shown[k] = now;
        }
    });
    EXPECT_TRUE(match.Manager().gameOver);
    t.report = BoardSceneMatchEnd::ReportText(match.Manager());
    return t;
}

TEST(BoardCues, TheNoMoveNoticeFollowsTheHandOverAndMovesNothingByAFrame) {
    const Timeline with = Play(true);
    const Timeline without = Play(false);
    // Without at least one notice the loop below would check nothing and pass.
    ASSERT_FALSE(with.notices.empty());
    EXPECT_TRUE(without.notices.empty());
    // The roll passes the turn late in its frame; the notice is laid out before that frame is
    // drawn, so the first picture after the hand-over shows it.
    for (long frame : with.notices) {
        EXPECT_TRUE(std::count(with.handOvers.begin(), with.handOvers.end(), frame))
            << "notice at frame " << frame << " without a hand-over in it";
    }
    // The cue may only show things. If it delayed a turn or drew a random number, the sounds,
    // hand-overs or final report of the two runs would differ.
    EXPECT_EQ(with.sounds, without.sounds);
    EXPECT_EQ(with.handOvers, without.handOvers);
    EXPECT_EQ(with.report, without.report);
}

TEST(BoardCues, TheResultsPanelArrivesOnlyAfterTheLastPawnHasLanded) {
    const std::string report = HeadlessEngine::TempFolder() + "/report.json";
    BoardMatch match("ai:tovrine,ai:plumco,off,off", 5, report);
    double lastHop = 0;
    std::vector<std::string> afterEnd;
    match.Audio().onRequest = [&](const SoundRequest& r) {
        // Sounds are split by the end of the match: later ones are kept by set and key, while
        // before it each hop overwrites lastHop, which is left with the start of the last one.
        if (match.Manager().gameOver) {
            afterEnd.push_back(r.set + "/" + r.key);
        } else if (r.key == "PieceMove") {
            lastHop = match.Now();
        }
    };
    ASSERT_TRUE(match.PlayToEnd(3600));
    GameManger& manager = match.Manager();
    const double ended = match.Now();
    EXPECT_TRUE(std::filesystem::exists(report)) << "the report is written at once";
    Object* panel = match.Named("ResultsPanel");
    // The game counts as over before the last pawn has landed, so the report may already exist
    // while the panel still has to wait.
    EXPECT_FALSE(panel->ActiveSelf()) << "the winning move is still under way";
    // The limit of five seconds of match time keeps a panel that never opens from hanging the
    // test; the assertion after the loop then fails.
    while (!panel->ActiveSelf() && match.Now() < ended + 5) {
        match.host.Frames(1);
    }
    ASSERT_TRUE(panel->ActiveSelf());
    // lastHop is when the hop's sound was requested, so the hop's duration is added to get its
    // end.
    EXPECT_GE(match.Now(), lastHop + Pawn::HopSeconds) << "the last hop has ended";
    const Player* winner = manager.ranks.front().Get();
    // The winner's name is also the name of its sound set. A count of exactly 1 rules out both a
    // missing and a repeated win sound.
    EXPECT_EQ(std::count(afterEnd.begin(), afterEnd.end(), winner->player_name + "/Win"), 1);
    // A tenth of a second beyond the entrance makes sure the card has reached its resting place
    // and the panel is fully opaque.
    match.host.Seconds(BoardSceneResultsEntrance::EntranceSeconds + 0.1);
    EXPECT_FLOAT_EQ(match.Named("ResultsCard")->localPosition.y, 0);
    EXPECT_FLOAT_EQ(panel->GetComponent<Widget>()->displayAlpha, 1);
    EXPECT_EQ(match.Named("RankSlot-1-Rolls")->GetComponent<TextLabel>()->text,
              BoardSceneMatchEnd::RollsLine(winner->stats));
}

}  // namespace
