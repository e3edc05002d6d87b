#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "match/online/RoomClient.h"
#include "match/room/RoomReplay.h"
#include "match/rules/Board.h"

class HttpClient;

namespace room {

// One device in a room: it makes or joins the room, follows its documents, computes the
// match from them and writes its own share: its reveal for every roll, its seat's actions
// (at once when it plays by itself, else when told), and, on the room owner's device, the
// computer seats' actions. Used by the game and, without any scene, by the load tool.
class RoomPlayer {
public:
    struct Options {
        // The device's login name and key (the root of its secrets).
        std::string user;
        std::string key;
        // The character its seat plays, and the ones it may play instead when another seat
        // of the room has that one already.
        std::string character = "tovrine";
        std::vector<std::string> otherCharacters;
        // Its seat plays by itself as the computer would (the load tool's clients).
        bool autoPlay = false;
        // How long an automatic action waits after the match comes to rest.
        int thinkMs = 0;
        // Runs a call on the main thread after so many milliseconds (default: the HTTP
        // client's; a program with many players gives its own timers).
        std::function<void(int ms, std::function<void()>)> later;
        // How long a seat has to act (or its device to reveal) before another device plays
        // that turn as the computer (or hands the silent seat to the computer for good).
        int turnTimeoutMs = 30000;
        // The computer's choice for the room's level (the room document's `level`); Classic
        // when empty. Every device of a room must use the same.
        RoomReplay::ComputerChoice computer;
        // Whether the device is ready for a computer seat's action (a game's board has played
        // back what came before, so the computer does not outpace what players see); empty:
        // always. Asked again every ReadyPollMs until it is.
        std::function<bool()> ready;
        // While it follows, the room is read after this many milliseconds in which nothing
        // came on its feed, to find a room gone that a quiet feed would not tell (0: never).
        int quietCheckMs = 0;
    };

    static constexpr int ReadyPollMs = 100;

    RoomPlayer(RoomClient& client, HttpClient& http, rules::Board board, Options options);

    // Make a new room holding seat 1; done gets its code, or empty with the reason.
    void Create(std::function<void(const std::string& code, const std::string& why)> done);
    // Take the first open seat of a room, or the seat already held (a rejoin).
    void Join(const std::string& code, std::function<void(bool ok, const std::string& why)> done);
    // The owner sets the open seats (each "computer", "computer:CHARACTER" or "off") and
    // starts the room.
    void Start(const std::vector<std::string>& openSeats,
               std::function<void(bool ok, const std::string& why)> done);
    // Follow the room's documents and play its match as they come.
    void Follow();
    // The board the match is played on, when it was not known at construction (a game
    // builds it from the board scene): until then the room's documents wait.
    void UseBoard(rules::Board played);

    // Whether its seat plays by itself from now on.
    void AutoPlay(bool on) { options.autoPlay = on; }
    // The seat to move is this device's: roll, or move this pawn.
    void Roll();
    void Choose(int pawn);

    const std::string& Code() const { return code; }
    int Seat() const { return seat; }
    // The room as last read, and its match once it started.
    const std::optional<Room>& Lobby() const { return lobby; }
    const RoomReplay* Replay() const { return replay.get(); }

    // Hooks: the room changed (seats taken, started), an action was applied, an action this
    // device writes is sent (its number) and an action arrived first (its number), the back
    // end became unreachable (the reason) or came back (""), the room is gone from the back end
    // (its document or its database deleted; the reason, told once).
    std::function<void(const Room&)> onRoom;
    std::function<void(const AppliedAction&)> onApplied;
    std::function<void(int n)> onSent;
    std::function<void(int n)> onArrived;
    std::function<void(const std::string&)> onTrouble;
    std::function<void(const std::string&)> onGone;

private:
    void Take(const std::vector<nlohmann::json>& documents);
    // Write what falls to this device now.
    void Duties();
    // Whether this device writes the action of the seat to move.
    bool Writes() const;
    Action NextAction(const std::string& kind, int pawn) const;
    // Write the automatic action of number n, if it still falls to this device.
    void Act(int n);
    void Send(const Action& action);
    // Arm the watch over the step the match waits at, once a step.
    void Watch();
    // The step's time ran out: play it for the silent seat, or drop the silent revealers.
    void TimeOut(int n);
    void Later(int ms, std::function<void()> call);
    // A write of this device's was answered: a room gone is told.
    void Written(const WriteResult& result);
    void Gone(const std::string& why);
    // Read the room after a quiet spell on its feed.
    void CheckWhenQuiet();
    void JoinTry(int tries, std::function<void(bool, const std::string&)> done);
    // The character this device's seat takes in the room: its own, or another when a seat
    // plays that one already.
    std::string FreeCharacter(const Room& room) const;

    RoomClient& client;
    HttpClient& http;
    rules::Board board;
    Options options;
    std::string code;
    int seat = -1;
    std::optional<Room> lobby;
    std::unique_ptr<RoomReplay> replay;
    // Documents that came before the room started.
    std::vector<nlohmann::json> early;
    // Numbers this device has sent an action for, rolls it has revealed for.
    std::set<int> sent;
    std::set<int> revealed;
    std::set<int> arrived;
    // An automatic action waits for this number.
    int scheduled = 0;
    int watched = 0;
    // The seat whose turn the last applied action played after its time ran out (-1: none).
    int timedOutSeat = -1;
    // Something came on the feed since the last quiet check; the room was found gone.
    bool heardSinceCheck = false;
    bool gone = false;
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);

public:
    ~RoomPlayer() { *alive = false; }
};

}  // namespace room
