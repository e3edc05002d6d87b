#pragma once

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "audio/AudioManager.h"
#include "match/Dice.h"
#include "match/GameManger.h"
#include "match/Pawn.h"
#include "match/Player.h"
#include "match/Point.h"
#include "match/rules/MatchRules.h"
#include "platform/engine/BoxCollider2D.h"
#include "platform/engine/Log.h"
#include "platform/engine/SpriteRenderer.h"
#include "platform/engine/Texture.h"
#include "platform/engine/ui/ImageWidget.h"
#include "platform/engine/ui/TextLabel.h"
#include "platform/text/RtlShaper.h"
#include "tests/audio/FakeClip.h"
#include "tests/engine/HeadlessEngine.h"
#include "tests/match/MatchStaging.h"
#include "tests/match/SeatList.h"

// A board built in code in a headless engine: a ring of 52 squares one unit apart around a
// 13 x 13 square, seats entering it 13 squares apart with routes of 57 entries (51 ring
// squares, then six home squares of their own), the match manager with a results panel,
// and a sound catalogue whose requests are recorded.
class MatchFixture {
public:
    // Ring squares shared by every seat, and route length of every seat.
    static constexpr int RingSize = 52;
    static constexpr int RouteLength = 57;
    // Rest size of every pawn, and its picture's height at scale 1 (world units).
    static constexpr float PawnScale = 0.5f;
    static constexpr float PawnPictureHeight = 0.6f;
    // Length of each character voice line and of each shared sound, in seconds.
    static constexpr float VoiceSeconds = 0.5f;
    static constexpr float SafeVoiceSeconds = 1.5f;

    explicit MatchFixture(std::uint64_t seed = 1) : headless(seed), engine(headless.engine) {
        logListener = Log::AddListener(
            [this](Log::Level, std::string_view line) { logLines.emplace_back(line); });
        pawnSprite = MakeSprite("pawn", 40, 60);
        BuildManagers();
        BuildRing();
    }
    ~MatchFixture() { Log::RemoveListener(logListener); }

    // A sprite of a given size in pixels (100 pixels a unit).
    static SpritePtr MakeSprite(const std::string& name, int width = 10, int height = 10) {
        auto sprite = std::make_shared<Sprite>();
        sprite->name = name;
        sprite->texture = std::make_shared<Texture>(width, height, name);
        return sprite;
    }

    // A seat of this colour with its die, markers and pawns, entering the ring at 13 x colour.
    Player* AddSeat(PlayersColors color, bool ai = false, int pawnCount = 4) {
        static const char* keys[] = {"tovrine", "plumco", "vessaly", "gorrant"};
        const int c = static_cast<int>(color);
        Scene& scene = engine.ActiveScene();
        Object* root = scene.CreateObject(ColorName(color));
        Player* seat = root->AddComponent<Player>();
        seat->player_color = color;
        seat->isAi = ai;
        seat->player_name = keys[c];
        seat->turn_indicator = scene.CreateObject(ColorName(color) + " turn", root);
        seat->turn_indicator->SetActive(false);
        seat->image = scene.CreateObject(ColorName(color) + " portrait", root)
                          ->AddComponent<SpriteRenderer>();
        Object* badge = scene.CreateObject(ColorName(color) + " rank", root);
        seat->rankIcon = badge->AddComponent<SpriteRenderer>();
        badge->SetActive(false);
        Object* dieObject = scene.CreateObject(ColorName(color) + " die", root);
        dieObject->AddComponent<SpriteRenderer>();
        dieObject->AddComponent<BoxCollider2D>()->enabled = !ai;
        dieObject->AddComponent<Dice>()->player = seat;

        for (int i = 0; i < RouteLength - 6; ++i) {
            seat->waypoints.push_back(ring[(13 * c + i) % RingSize]);
        }
        const Vec3 corner = Player::OffsetFor(color);
        for (int i = 0; i < 6; ++i) {
            // Home columns run from the ring towards the centre of the square.
            Vec3 at = Vec3{6, 6, 0} + corner * (1.0f + 0.8f * static_cast<float>(i)) * 0.5f;
            seat->waypoints.push_back(
                AddSquare(ColorName(color) + " home " + std::to_string(i), at, false));
        }
        for (int p = 0; p < pawnCount; ++p) {
            const std::string name = ColorName(color) + " pawn " + std::to_string(p);
            const Vec3 spot = Vec3{6, 6, 0} + corner * (10.0f + static_cast<float>(p));
            Object* body = scene.CreateObject(name);
            body->localPosition = spot;
            body->localScale = Vec3::One(PawnScale);
            body->AddComponent<SpriteRenderer>()->sprite = pawnSprite;
            body->AddComponent<BoxCollider2D>();
            Pawn* pawn = body->AddComponent<Pawn>();
            pawn->player = seat;
            pawn->highlight = scene.CreateObject(name + " highlight", body);
            pawn->highlight->SetActive(false);
            pawn->uniqueHiglight = scene.CreateObject(name + " unique", body);
            pawn->uniqueHiglight->SetActive(false);
            pawn->movePoint = scene.CreateObject(name + " marker");
            pawn->movePoint->localPosition = spot;
            pawn->homePoint = scene.CreateObject(name + " base");
            pawn->homePoint->localPosition = spot;
            seat->deadPawns.push_back(pawn);
        }
        seats.push_back(seat);
        return seat;
    }

    // Seats in play in the order added; the first seat has the turn. Runs the start steps and
    // the squares' 0.5 s lookup of the pawn they measure.
    void Start() {
        manager->players = Handles(seats);
        manager->numberOfPlayers = 0;
        manager->numberOfAI = 0;
        for (Player* seat : seats) {
            ++(seat->isAi ? manager->numberOfAI : manager->numberOfPlayers);
        }
        manager->index = 0;
        manager->current_player = seats.front()->HandleAs<Player>();
        seats.front()->turn_indicator->SetActive(true);
        manager->ResetMatchState();
        manager->BeginMatch(seats);
        headless.Frames(1);
        headless.Seconds(Point::FirstPawnDelay + 0.05);
        requests.clear();
    }

    // Stand a pawn on entry `index` of its route, as a finished move leaves it: in the match
    // and on the board.
    void Place(Pawn* pawn, int index) {
        PlaceInMatch(pawn, index);
        Player* seat = pawn->player;
        auto& base = seat->deadPawns;
        if (auto it = std::find(base.begin(), base.end(), pawn); it != base.end()) {
            base.erase(it);
            seat->alivePawns.push_back(pawn);
        }
        if (pawn->start_index >= 0) {
            pawn->PointAt(pawn->start_index)->RemovePawnFromPoint(pawn);
        }
        pawn->isDead = false;
        pawn->start_index = index;
        pawn->nextWaypointIndex = index + 1;
        const Vec3 at = seat->waypoints[index]->Position();
        pawn->Owner()->SetPosition(at);
        pawn->movePoint->SetPosition(at);
        pawn->PointAt(index)->AddPawnToPoint(pawn);
    }

    // The same in the rules' match alone.
    void PlaceInMatch(Pawn* pawn, int index) { ::PlaceInMatch(*manager, pawn, index); }

    // Make a square safe or not, on the board and in the rules' board.
    void SetSafe(Point* square, bool safe) {
        square->isPointSafe = safe;
        for (std::size_t s = 0; s < seats.size(); ++s) {
            for (std::size_t i = 0; i < seats[s]->waypoints.size(); ++i) {
                if (seats[s]->waypoints[i]->GetComponent<Point>() == square) {
                    const int number = manager->matchBoard.seats[s].route[i];
                    manager->matchBoard.safe[static_cast<std::size_t>(number)] = safe;
                }
            }
        }
    }

    // Give the turn to a seat, in the match and on the board, without a hand-over.
    void GiveTurn(Player* seat) {
        manager->match.current = manager->SeatNumber(seat);
        manager->current_player = seat->HandleAs<Player>();
    }
    // The seat waits for its choice of a pawn with this die value.
    void AwaitChoice(Player* seat, int die) { AwaitChoiceInMatch(*manager, seat, die); }
    // The seat's pawn walks the die value as a choice makes it (no sounds of the choice);
    // extraRoll: the seat rolls again after it.
    void Walk(Pawn* pawn, int die, bool extraRoll = false) {
        Player* seat = pawn->player;
        AwaitChoice(seat, die);
        manager->match.seats[static_cast<std::size_t>(manager->SeatNumber(seat))].extraRoll =
            extraRoll;
        seat->hasNextTurn = extraRoll;
        ASSERT_TRUE(manager->ApplyChoice(pawn));
        if (manager->TakeEvent(rules::EventKind::BroughtOut)) {
            manager->diceSideThrown = 1;
            pawn->isDead = false;
            std::erase(seat->deadPawns, pawn);
            seat->alivePawns.push_back(pawn);
        }
        manager->TakeEvent(rules::EventKind::Walked);
        seat->selected_pawn = pawn;
        seat->state = State::Movement;
    }
    // The seat to move rolls this value (a debug roll: no six guarantee) and the die plays back
    // its outcome at once.
    void Outcome(Player* seat, int die) {
        GiveTurn(seat);
        manager->match.waiting = rules::Waiting::Roll;
        manager->diceSideThrown = die;
        // A roll that brings a pawn out at random says so before it draws which (the die's
        // own routine does this between its faces and its outcome).
        if (rules::PreviewRoll(manager->matchBoard, manager->match, die, false).bringOutChoices) {
            RequestSound(seat->player_name, "Out", seat->notMute);
        }
        ASSERT_TRUE(manager->ApplyRoll(die, false, 0));
        seat->GetDice()->RollOutcome();
    }

    // The route index of a ring square in a seat's route, or -1.
    static int RouteIndexOf(const Player* seat, const Object* square) {
        auto it = std::find(seat->waypoints.begin(), seat->waypoints.end(), square);
        return it == seat->waypoints.end() ? -1 : static_cast<int>(it - seat->waypoints.begin());
    }
    // Stand a pawn on the square that entry `index` of another seat's route names.
    void PlaceOnSquareOf(Pawn* pawn, const Player* other, int index) {
        Place(pawn, RouteIndexOf(pawn->player, other->waypoints[index]));
    }

    // Hold the number key of a die value for the debug die (0 releases every key).
    void HoldDieKey(int value) {
        static const Key keys[] = {Key::Digit1, Key::Digit2, Key::Digit3,
                                   Key::Digit4, Key::Digit5, Key::Digit6};
        for (int k = 0; k < 6; ++k) {
            engine.GetInput().SetKeyHeld(keys[k], k + 1 == value);
        }
    }
    // Roll the seat's die with a debug value and run the roll to its outcome.
    void Roll(Player* seat, int value) {
        manager->isDebuging = true;
        HoldDieKey(value);
        seat->GetDice()->StartRoutine(seat->GetDice()->RollTheDice());
        headless.Seconds(0.6);
        HoldDieKey(0);
    }
    // Tap an object as a person would; false when it cannot take taps now.
    bool Tap(Object* object) { return engine.GetInput().TapObject(*object); }

    // Run frames until the condition holds or the time runs out; the game seconds it took,
    // or a negative value when it never held.
    template <class Condition>
    double RunUntil(Condition condition, double maxSeconds) {
        const double start = engine.GetTime().time;
        while (engine.GetTime().time - start < maxSeconds) {
            if (condition()) {
                return engine.GetTime().time - start;
            }
            headless.Frames(1);
        }
        return condition() ? engine.GetTime().time - start : -1;
    }

    // How many requests were made for a set and key.
    int Requests(const std::string& set, const std::string& key) const {
        return static_cast<int>(std::count_if(requests.begin(), requests.end(), [&](const auto& r) {
            return r.set == set && r.key == key;
        }));
    }
    // The keys requested, in order, as "set/key" texts.
    std::vector<std::string> RequestKeys() const {
        std::vector<std::string> keys;
        for (const SoundRequest& r : requests) {
            keys.push_back(r.set + "/" + r.key);
        }
        return keys;
    }
    // How many log lines are exactly this text.
    int LogCount(const std::string& line) const {
        return static_cast<int>(std::count(logLines.begin(), logLines.end(), line));
    }

    // A square of the board at a world position.
    Object* AddSquare(const std::string& name, Vec3 at, bool safe) {
        Object* square = engine.ActiveScene().CreateObject(name);
        square->localPosition = at;
        square->AddComponent<Point>()->isPointSafe = safe;
        return square;
    }

    HeadlessEngine headless;
    Engine& engine;
    GameManger* manager = nullptr;
    AudioManager* audio = nullptr;
    Object* pause = nullptr;
    Object* resultsPanel = nullptr;
    std::vector<Object*> rankSlots;
    std::vector<Object*> ring;
    std::vector<Player*> seats;
    std::vector<SoundRequest> requests;
    std::vector<std::string> logLines;
    SpritePtr pawnSprite;

private:
    void BuildManagers() {
        Scene& scene = engine.ActiveScene();
        manager = scene.CreateObject("GameManger")->AddComponent<GameManger>();
        for (int k = 0; k < 4; ++k) {
            manager->ranksIcons.push_back(MakeSprite("rank" + std::to_string(k + 1)));
        }
        for (int f = 0; f < 6; ++f) {
            manager->diceSides[f] = MakeSprite("face" + std::to_string(f + 1));
        }
        for (const char* key : {"tovrine", "plumco", "vessaly", "gorrant"}) {
            manager->allCharacters.push_back(MakeSprite(key));
        }
        manager->blank = MakeSprite("blank");

        audio = scene.CreateObject("AudioManager")->AddComponent<AudioManager>();
        audio->onRequest = [this](const SoundRequest& r) { requests.push_back(r); };
        for (const char* key : {"tovrine", "plumco", "vessaly", "gorrant"}) {
            CharacterSounds voice{key, {}};
            for (const char* line : {"Six", "Out", "Home", "Kill", "Haj", "Win", "Turn"}) {
                voice.all_sounds.push_back(MakeSound(line, VoiceSeconds));
            }
            voice.all_sounds.push_back(MakeSound("Safe", SafeVoiceSeconds));
            audio->all_characters_sounds.push_back(voice);
        }
        CharacterSounds shared{"general", {}};
        for (const char* key :
             {"Roll", "PieceAlive", "PieceMove", "kill", "Return", "Haj", "Turn"}) {
            shared.all_sounds.push_back(MakeSound(key, 0.2f));
        }
        audio->all_characters_sounds.push_back(shared);

        pause = scene.CreateObject("pause");
        pause->tag = "pause";
        Object* holder = scene.CreateObject("gameover");
        holder->tag = "gameover";
        resultsPanel = scene.CreateObject("results", holder);
        for (int k = 0; k < 4; ++k) {
            Object* slot = scene.CreateObject("slot " + std::to_string(k), resultsPanel);
            slot->tag = "rank";
            scene.CreateObject("portrait", slot)->AddComponent<ImageWidget>();
            Object* name = scene.CreateObject("name", slot);
            name->AddComponent<TextLabel>();
            name->AddComponent<RtlShaper>();
            rankSlots.push_back(slot);
        }
        resultsPanel->SetActive(false);
        manager->gameOverMenu = resultsPanel->GetHandle();
    }

    static Sound MakeSound(const std::string& key, float seconds) {
        Sound sound;
        sound.sound_name = key;
        sound.clip = {FakeClip::Make(key, seconds)};
        return sound;
    }

    void BuildRing() {
        // Around a 13 x 13 square: 13 squares a side, each one unit from the next.
        for (int i = 0; i < RingSize; ++i) {
            const int side = i / 13;
            const float s = static_cast<float>(i % 13);
            Vec3 at = side == 0   ? Vec3{s, 0, 0}
                      : side == 1 ? Vec3{13, s, 0}
                      : side == 2 ? Vec3{13 - s, 13, 0}
                                  : Vec3{0, 13 - s, 0};
            ring.push_back(AddSquare("ring " + std::to_string(i), at, false));
        }
    }

    int logListener = 0;
};
