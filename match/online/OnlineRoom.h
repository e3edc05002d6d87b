#pragma once

#include <chrono>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "match/online/RoomClient.h"
#include "match/online/RoomPlayer.h"
#include "platform/cloud/CloudConfig.h"
#include "platform/engine/EngineSystem.h"

class Engine;
class HttpClient;

// This device's place in an online room, for the screens that show it: the room screen
// makes or joins the room and starts it, the board plays its match. It outlives the scenes
// (one per engine, `OnlineRoom::Of(engine)`), logs in with the device's own login first and
// keeps every action the room applied until the board has played it back.
class OnlineRoom : public EngineSystem {
public:
    // Where the room stands for this device.
    enum class Stage { None, Connecting, Lobby, Playing, Failed };

    // What the command line asked for (a player's taps do the same on the room screen).
    struct Launch {
        // "new" to make a room, else the code of one to join; empty for none.
        std::string room;
        // The owner starts the room once this many seats are held by devices (0: never by
        // itself), the other open seats played by the computer.
        int startAt = 0;
        // What the open seats become then: "computer" or "off".
        std::string open = "computer";
        // The local seat plays by itself, as the computer would.
        bool autoPlay = false;
        // The local seat's character.
        std::string character;
    };

    explicit OnlineRoom(Engine& engine);
    ~OnlineRoom() override;
    // The room of the running engine.
    static OnlineRoom& Of(Engine& engine);
    // Tells the log of the actions the room's checks refused.
    void Tick(Engine&) override;

    // Make a new room, or join one by its code, with the local seat playing this character.
    void Create(const std::string& character);
    void Join(const std::string& code, const std::string& character);
    // The owner sets the open seats ("computer" or "off", in seat order) and starts the room.
    void Start(const std::vector<std::string>& openSeats);
    // The board the match is played on (the room's actions wait for it).
    void UseBoard(const rules::Board& board);
    // Leave the room: nothing more is read or written for it.
    void Leave();
    // The room this device last took a seat in and has not left nor seen end (a rejoin after
    // the game was closed or killed); empty for none. Forget it.
    std::string LastRoom() const;
    void Forget();

    Stage GetStage() const { return stage; }
    // The room's code (empty before it is known).
    std::string Code() const;
    // This device's seat (-1 before it holds one), and whether it made the room.
    int Seat() const;
    bool Owner() const;
    // The room as last read.
    const room::Room* Lobby() const;
    // Its match as the room's actions made it (nullptr before the board is given).
    const room::RoomReplay* Replay() const;
    // The local seat's moves.
    void Roll();
    void Choose(int pawn);

    // Actions applied that the board has still to play back, oldest first.
    std::deque<room::AppliedAction> applied;
    // When the room's match last came to rest (an action applied): a turn's time runs from it.
    std::chrono::steady_clock::time_point lastApplied;
    // The clock a turn's time is read on (a test sets its own).
    std::function<std::chrono::steady_clock::time_point()> clock = std::chrono::steady_clock::now;
    // The message for the player when something went wrong (empty when all is well).
    std::string trouble;
    // Told whenever the stage or the room changed.
    std::function<void()> onChange;
    // Whether the board could play the room's next action now (set by the board playing the
    // match); the computer's seats wait for it. Empty: no board waits.
    std::function<bool()> boardReady;
    // What the command line asked for.
    Launch launch;
    // The pack's characters: the computer's seats take those no device plays.
    std::vector<std::string> characters;

    // How long a human seat has to move.
    static constexpr int TurnSeconds = 30;
    // Milliseconds a computer seat, and a seat that plays by itself, waits before it acts.
    static constexpr int ComputerThinkMs = 1000;
    static constexpr int AutoThinkMs = 40;
    // A room whose feed was quiet this long is read, to find it gone.
    static constexpr int QuietCheckSeconds = 10;

private:
    void Begin(std::function<void()> then);
    void Fail(const std::string& logLine, const std::string& message);
    void Changed();
    void Started();
    void Keep(const std::string& code);

    Engine& engine;
    CloudConfig config;
    std::unique_ptr<HttpClient> http;
    std::unique_ptr<room::RoomClient> client;
    std::unique_ptr<room::RoomPlayer> player;
    Stage stage = Stage::None;
    bool following = false;
    std::size_t refusalsTold = 0;
    bool owner = false;
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);
};
