/*
 * Opens the board scene in the headless engine through BoardMatch and compares the live objects
 * with what the seat list and the course of the match call for. Each case builds its own match,
 * moves game time on in whole frames, then reads the state back from named objects, the manager
 * and the end menu. The cases run from the freshly loaded scene, through taps and a whole computer
 * match, to leaving the scene mid-turn and the moment pictures are decoded. Manager, audio and end
 * menu are reached through static instances, so only one match is alive at a time.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <nlohmann/json.hpp>
#include <set>

#include "match/CharacterNames.h"
#include "match/Dice.h"
#include "match/Point.h"
#include "menus/EndMenu.h"
#include "platform/engine/BoxCollider2D.h"
#include "platform/engine/Input.h"
#include "platform/engine/SpriteRenderer.h"
#include "platform/engine/audio/AudioSource.h"
#include "platform/engine/drivers/HeadlessDriver.h"
#include "platform/engine/storage/DataFolder.h"
#include "platform/engine/ui/ImageWidget.h"
#include "platform/engine/ui/TextLabel.h"
#include "platform/text/RtlShaper.h"
#include "tests/board/BoardMatch.h"

namespace {

// The order is that of the end menu's seats and of the entries in a seat list, so one index gives
// both the seat and its object names: 2 is the third entry, Dice-Blue and Pawn-Blue-0.
const std::vector<std::string> colours = {"Red", "Green", "Blue", "Yellow"};

// False for an object with no collider as well as for one whose collider is off. Whether the
// object itself is active is not looked at.
bool TapAreaOn(Object* o) {
    auto* c = o->GetComponent<BoxCollider2D>();
    return c && c->enabled;
}

TEST(BoardScene, HoldsTheSeatsPawnsSquaresAndPanelsTheSetupNeeds) {
    BoardMatch match("human:tovrine,human:plumco,human:vessaly,human:gorrant");
    ASSERT_TRUE(EndMenu::instance);
    const std::vector<Player*>& seats = EndMenu::instance->players;
    ASSERT_EQ(seats.size(), 4u);
    std::set<Point*> squares;
    // Markers ring their pawns from behind: none may cover a pawn stacked on or beside it.
    int lowestPawn = INT_MAX;
    // Starting from the opposite extremes lets the first pawn and the first marker replace these
    // values whatever their sorting orders are.
    int highestMarker = INT_MIN;
    for (std::size_t i = 0; i < seats.size(); ++i) {
        Player* seat = seats[i];
        EXPECT_EQ(ColorName(seat->player_color), colours[i]);
        ASSERT_NE(seat->GetDice(), nullptr);
        EXPECT_EQ(seat->GetDice()->Owner()->Parent(), seat->Owner());
        EXPECT_EQ(seat->GetDice()->Owner()->name, "Dice-" + colours[i]);
        EXPECT_TRUE(TapAreaOn(seat->GetDice()->Owner()));
        // 51 ring squares and the seat's own six home squares: a path leaves out one of the 52
        // squares of the ring.
        EXPECT_EQ(seat->waypoints.size(), 57u);
        for (Object* w : seat->waypoints) {
            ASSERT_NE(w->GetComponent<Point>(), nullptr);
            // Paths share the ring's squares, and a set of pointers counts a shared one once: 4 *
            // 57 = 228 visits come down to 76 squares.
            squares.insert(w->GetComponent<Point>());
        }
        ASSERT_EQ(seat->deadPawns.size(), 4u);
        for (std::size_t k = 0; k < 4; ++k) {
            Pawn* pawn = seat->deadPawns[k];
            EXPECT_EQ(pawn->Owner()->name, "Pawn-" + colours[i] + "-" + std::to_string(k));
            EXPECT_EQ(pawn->player, seat);
            // Before the first move a pawn stands exactly on both its points, so the positions are
            // compared without a tolerance.
            EXPECT_EQ(pawn->movePoint->Position(), pawn->Owner()->Position());
            EXPECT_EQ(pawn->homePoint->Position(), pawn->Owner()->Position());
            EXPECT_EQ(pawn->homePoint->Position().z, 0);
            EXPECT_FALSE(pawn->highlight->ActiveSelf());
            EXPECT_FALSE(pawn->uniqueHiglight->ActiveSelf());
            EXPECT_TRUE(TapAreaOn(pawn->Owner()));
            lowestPawn =
                std::min(lowestPawn, pawn->Owner()->GetComponent<SpriteRenderer>()->sortingOrder);
            for (Object* marker : {pawn->highlight, pawn->uniqueHiglight}) {
                highestMarker =
                    std::max(highestMarker, marker->GetComponent<SpriteRenderer>()->sortingOrder);
            }
        }
        EXPECT_EQ(seat->player_name,
                  std::vector<std::string>({"tovrine", "plumco", "vessaly", "gorrant"})[i]);
        EXPECT_EQ(seat->image->sprite->name, seat->player_name);
    }
    // Both extremes were taken over all four seats, so this also covers a marker of one colour
    // beside a pawn of another. Equal orders fail too.
    EXPECT_LT(highestMarker, lowestPawn);
    // 52 ring squares shared by all, six home squares each.
    EXPECT_EQ(squares.size(), 52u + 4 * 6);
    // Seats enter the ring a quarter of it apart, 52 / 4 = 13 squares, so Green's first waypoint
    // is the very object Red reaches at index 13.
    EXPECT_EQ(seats[0]->waypoints[13], seats[1]->waypoints[0]);

    GameManger& manager = match.Manager();
    EXPECT_EQ(Seats(manager.players), seats);
    EXPECT_EQ(manager.current_player.Get(), seats[0]);
    EXPECT_TRUE(seats[0]->turn_indicator->ActiveSelf());
    EXPECT_FALSE(seats[1]->turn_indicator->ActiveSelf());
    EXPECT_EQ(manager.numberOfPlayers, 4);
    EXPECT_EQ(manager.numberOfAI, 0);
    for (const SpritePtr& face : manager.diceSides) {
        EXPECT_NE(face, nullptr);
    }
    // The sprites must keep the table's order, name for name. The size is asserted first because
    // the loop indexes both lists with the same k.
    ASSERT_EQ(manager.allCharacters.size(), CharacterNames::Table().size());
    for (std::size_t k = 0; k < manager.allCharacters.size(); ++k) {
        EXPECT_EQ(manager.allCharacters[k]->name, CharacterNames::Table()[k].first);
    }
    EXPECT_EQ(manager.ranksIcons.size(), 4u);
    EXPECT_NE(manager.blank, nullptr);
    EXPECT_NE(manager.killEffect.sprite, nullptr);
    EXPECT_NE(manager.CheckColor(PlayersColors::Blue).sprite, nullptr);

    // The match music has replaced the menu music.
    ASSERT_NE(match.Audio().MusicSource()->clip, nullptr);
    EXPECT_EQ(match.Audio().MusicSource()->clip->Name(), "GameMusic");
    EXPECT_TRUE(match.Audio().MusicSource()->IsPlaying());

    ASSERT_NE(match.GetEngine().FindWithTag("pause"), nullptr);
    ASSERT_NE(match.GetEngine().FindWithTag("board")->GetComponent<SpriteRenderer>(), nullptr);
    Object* panel = match.GetEngine().FindWithTag("gameover")->Child(0);
    EXPECT_EQ(manager.gameOverMenu.Get(), panel);
    EXPECT_FALSE(panel->ActiveSelf());
    // The panel starts hidden. It is switched on before the slots are looked up by tag, which is
    // also their state when a finished match shows them.
    panel->SetActive(true);
    std::vector<Object*> slots = match.GetEngine().FindAllWithTag("rank");
    ASSERT_EQ(slots.size(), 4u);
    for (std::size_t k = 0; k < slots.size(); ++k) {
        // Slots come back in rank order: index 0 is RankSlot-1 and carries the first rank icon.
        // Their children are read by position, picture, name, then icon, so reordering them in the
        // scene breaks this.
        EXPECT_EQ(slots[k]->name, "RankSlot-" + std::to_string(k + 1));
        EXPECT_NE(slots[k]->Child(0)->GetComponent<ImageWidget>(), nullptr);
        EXPECT_NE(slots[k]->Child(1)->GetComponent<TextLabel>(), nullptr);
        EXPECT_NE(slots[k]->Child(1)->GetComponent<RtlShaper>(), nullptr);
        EXPECT_EQ(slots[k]->Child(2)->GetComponent<ImageWidget>()->sprite, manager.ranksIcons[k]);
    }
}

TEST(BoardScene, ADirectStartAppliesTheSeatListAndTakesSeatsOffOutOfPlay) {
    // Entries go to Red, Green, Blue, Yellow in turn, so here Red is a computer, Blue a human, and
    // Green and Yellow are off.
    BoardMatch match("ai:quellop,off,human:tovrine,off");
    GameManger& manager = match.Manager();
    Player* red = match.Seat("Red");
    Player* blue = match.Seat("Blue");
    EXPECT_EQ(Seats(manager.players), (std::vector<Player*>{red, blue}));
    EXPECT_EQ(manager.numberOfPlayers, 1);
    EXPECT_EQ(manager.numberOfAI, 1);
    EXPECT_TRUE(red->isAi);
    EXPECT_EQ(red->player_name, "quellop");
    EXPECT_FALSE(TapAreaOn(red->GetDice()->Owner()));
    EXPECT_FALSE(blue->isAi);
    EXPECT_EQ(blue->player_name, "tovrine");
    EXPECT_TRUE(TapAreaOn(blue->GetDice()->Owner()));
    for (const char* off : {"Green", "Yellow"}) {
        // A seat that is off still exists in the scene and can be found by name. It loses its
        // pawns from the list, shows the blank picture, and its die, pawns and voice toggle are
        // inactive.
        Player* seat = match.Seat(off);
        EXPECT_TRUE(seat->deadPawns.empty()) << off;
        EXPECT_EQ(seat->image->sprite, manager.blank) << off;
        EXPECT_FALSE(match.Named(std::string("Pawn-") + off + "-0")->ActiveInHierarchy());
        EXPECT_FALSE(seat->GetDice()->Owner()->ActiveInHierarchy()) << off;
        EXPECT_FALSE(match.Named(std::string("Talk-") + off)->ActiveInHierarchy()) << off;
    }
    // The computer seat plays first and rolls on its own.
    EXPECT_EQ(manager.current_player.Get(), red);
    EXPECT_FALSE(manager.allowRoll);
    // The manager's players shrink to the two seats in play, but this list keeps an entry for all
    // four.
    EXPECT_EQ(manager.playersInfo.size(), 4u);
}

TEST(BoardScene, AComputerMatchEndsWithEveryoneOnTheResultsPanelAndInTheReport) {
    const std::string report = HeadlessEngine::TempFolder() + "/report.json";
    BoardMatch match("ai:tovrine,ai:plumco,ai:vessaly,ai:gorrant", 7, report);
    // The limit is an hour of game time, not of waiting. A match still running by then stops here,
    // before the ranks are read.
    ASSERT_TRUE(match.PlayToEnd(3600));
    // The panel arrives once the winning move has been seen.
    match.host.Frames(60);
    GameManger& manager = match.Manager();
    ASSERT_EQ(manager.ranks.size(), 4u);
    EXPECT_TRUE(manager.gameOverMenu->ActiveInHierarchy());
    EXPECT_FALSE(match.GetEngine().FindByName("Pause"));

    std::vector<Object*> slots = match.GetEngine().FindAllWithTag("rank");
    ASSERT_EQ(slots.size(), 4u);
    for (std::size_t k = 0; k < 4; ++k) {
        const Player* seat = manager.ranks[k].Get();
        EXPECT_EQ(slots[k]->Child(0)->GetComponent<ImageWidget>()->sprite->name, seat->player_name);
        // The picture's sprite is named by the character's key, while the label shows the display
        // name looked up from that key.
        EXPECT_EQ(slots[k]->Child(1)->GetComponent<TextLabel>()->text,
                  CharacterNames::DisplayName(seat->player_name).value());
        EXPECT_TRUE(seat->rankIcon->Owner()->ActiveSelf());
        EXPECT_EQ(seat->rankIcon->sprite, manager.ranksIcons[k]);
    }

    EXPECT_TRUE(match.GetEngine().QuitRequested());
    auto text = DataFolder::ReadFile(report, nullptr);
    ASSERT_TRUE(text);
    auto json = nlohmann::json::parse(*text);
    // The report's number has been through text, so it is compared with a small tolerance.
    EXPECT_NEAR(json["seconds"].get<double>(), manager.MatchSeconds(), 1e-6);
    EXPECT_GT(json["seconds"].get<double>(), 60);
    ASSERT_EQ(json["ranks"].size(), 4u);
    std::set<std::string> seen;
    for (std::size_t k = 0; k < 4; ++k) {
        const auto& r = json["ranks"][k];
        const Player* seat = manager.ranks[k].Get();
        EXPECT_EQ(r["colour"], ColorName(seat->player_color));
        EXPECT_EQ(r["character"], seat->player_name);
        EXPECT_EQ(r["kind"], "computer");
        EXPECT_EQ(r["rolls"], seat->stats.rolls);
        EXPECT_GE(r["rolls"].get<int>(), r["sixes"].get<int>());
        EXPECT_EQ(r["captures"], seat->stats.capturesMade);
        // Everyone but the last brought all four pawns home.
        if (k < 3) {
            EXPECT_EQ(r["finished"], 4);
        } else {
            EXPECT_LT(r["finished"].get<int>(), 4);
        }
        seen.insert(r["colour"].get<std::string>());
    }
    // Four different colours in four ranks mean that no seat was listed twice and none was left
    // out.
    EXPECT_EQ(seen.size(), 4u);
}

TEST(BoardScene, TheVoiceToggleFlipsTheSeatAndItsIndicatorsAndIgnoresTapsAfterTheMatch) {
    BoardMatch match("human:tovrine,human:plumco,off,off");
    Input& input = match.GetEngine().GetInput();
    Player* red = match.Seat("Red");
    Object* on = match.Named("Talk-Red-On");
    Object* off = match.Named("Talk-Red-Off");
    ASSERT_TRUE(red->notMute);
    EXPECT_TRUE(on->ActiveSelf());
    EXPECT_FALSE(off->ActiveSelf());

    ASSERT_TRUE(input.TapObject(*match.Named("Talk-Red")));
    // The tap's effect is read only after a frame has run.
    match.host.Frames(1);
    EXPECT_FALSE(red->notMute);
    EXPECT_FALSE(on->ActiveSelf());
    EXPECT_TRUE(off->ActiveSelf());
    EXPECT_TRUE(match.Seat("Green")->notMute);

    ASSERT_TRUE(input.TapObject(*match.Named("Talk-Red")));
    match.host.Frames(1);
    EXPECT_TRUE(red->notMute);
    EXPECT_TRUE(on->ActiveSelf());
    EXPECT_FALSE(off->ActiveSelf());

    match.Manager().gameOver = true;
    std::vector<SoundRequest> heard;
    // Listening starts only now, so sounds requested by the two earlier taps are not counted. What
    // TapObject returns is left unchecked below: a tap may be refused or ignored, as long as
    // nothing changes and nothing sounds.
    match.Audio().onRequest = [&](const SoundRequest& r) { heard.push_back(r); };
    input.TapObject(*match.Named("Talk-Red"));
    input.TapObject(*match.Named("Dice-Red"));
    match.host.Frames(2);
    EXPECT_TRUE(red->notMute);
    EXPECT_TRUE(heard.empty());
}

}  // namespace

namespace {

TEST(BoardScene, LeavingTheBoardMidTurnLeavesNothingPendingThatTouchesTheGoneScene) {
    // A point in a turn at which to leave: seconds since the hand-over, and whether the roll must
    // already be running, seen as allowRoll being false.
    struct Moment {
        const char* what;
        double after;
        bool rolling;
    };
    // Half a second after a hand-over the computer's roll call is pending; just after a second
    // its roll runs under the match manager, which outlives the scene.
    for (const Moment& m :
         {Moment{"roll call pending", 0.5, false}, Moment{"rolling", 1.05, true}}) {
        BoardMatch match("ai:tovrine,ai:plumco,ai:vessaly,ai:gorrant", 3);
        GameManger& manager = match.Manager();
        match.host.Seconds(60);
        ASSERT_FALSE(manager.gameOver);
        double handOver = -1;
        // Waits for a frame between after and after + 0.2 seconds past a hand-over, with allowRoll
        // in the wanted state. At 60 frames a second that window is about 12 frames wide, so it
        // cannot be stepped over. A negative handOver means none has been seen yet, and a turn
        // that misses the state just leads to waiting for the next one.
        while (!(handOver > 0 && match.Now() - handOver > m.after &&
                 match.Now() - handOver < m.after + 0.2 && manager.allowRoll != m.rolling)) {
            Player* before = manager.current_player.Get();
            match.host.Frames(1);
            // Only a change of player restarts the clock; a further roll by the same player does
            // not.
            if (manager.current_player.Get() != before) {
                handOver = match.Now();
            }
            ASSERT_LT(match.Now(), 600.0) << m.what;
        }
        match.GetEngine().LoadScene("EngineDemo");
        // Long enough for a call or roll that was pending at the switch to come due while the new
        // scene is active.
        match.host.Seconds(5);
        EXPECT_EQ(match.GetEngine().ActiveScene().Name(), "EngineDemo") << m.what;
        EXPECT_FALSE(EndMenu::instance) << m.what;
    }
}

}  // namespace

TEST(BoardScene, AHeadlessMatchDecodesNoPictureUntilAScreenshotDrawsThem) {
    BoardMatch match("ai:tovrine,ai:plumco,ai:vessaly,ai:gorrant");
    match.host.Seconds(20);
    std::vector<TexturePtr> pictures;
    for (const SpriteRenderer* r : match.GetEngine().FindComponents<SpriteRenderer>(true)) {
        if (r->sprite && r->sprite->texture) {
            pictures.push_back(r->sprite->texture);
        }
    }
    for (const ImageWidget* w : match.GetEngine().FindComponents<ImageWidget>(true)) {
        if (w->sprite && w->sprite->texture) {
            pictures.push_back(w->sprite->texture);
        }
    }
    // Guards the loop below against passing on an almost empty list. Pictures are counted per use,
    // so a texture shared by several sprites counts more than once.
    ASSERT_GT(pictures.size(), 50u);
    for (const TexturePtr& picture : pictures) {
        EXPECT_FALSE(picture->Decoded()) << picture->Name();
    }
    HeadlessDriver driver(match.GetEngine());
    ASSERT_TRUE(match.GetEngine().TakeScreenshot(match.host.folder + "/board.png"));
    // One decoded picture is enough, since not all those collected need be visible in the shot.
    EXPECT_TRUE(std::any_of(pictures.begin(), pictures.end(),
                            [](const TexturePtr& p) { return p->Decoded(); }));
}
