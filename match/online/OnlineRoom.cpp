/*
 * Connects the device to one online room and holds what the screens need of it. Create and Join
 * both go through Begin, which drops the former room, logs in, builds the player and wires its
 * callbacks; only then does the room request itself go out. Replies and callbacks move the stage
 * from Connecting through Lobby to Playing, or to Failed, and queue applied actions for the board.
 * The replies to the login, create, join and start requests hold a copy of the alive flag, so one
 * that arrives after Leave or destruction does nothing.
 */
#include "match/online/OnlineRoom.h"

#include <algorithm>
#include <filesystem>

#include "match/online/RoomLogin.h"
#include "match/room/RoomCode.h"
#include "platform/cloud/CloudServices.h"
#include "platform/cloud/HttpClient.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/storage/DataFolder.h"

namespace {

// What the player is told; the log says why.
constexpr const char* Unreachable = "The online room cannot be reached. Back to the menu.";
constexpr const char* Gone = "The online room no longer exists. Back to the menu.";
constexpr const char* NoRoom = "There is no such room, or it is full or playing already.";

// The file in the data folder that names the room last played.
std::string LastRoomFile(const std::string& folder) {
    return folder + "/online-room.txt";
}

}  // namespace

std::string OnlineRoom::LastRoom() const {
    std::string why;
    const std::optional<std::string> kept =
        DataFolder::ReadFile(LastRoomFile(engine.Data().Path()), &why, 64);
    // A file that is missing, unreadable or does not hold a room code counts as no room, and the
    // reason is dropped.
    return kept && room::IsRoomCode(*kept) ? *kept : "";
}

void OnlineRoom::Forget() {
    std::error_code ignored;
    // This overload reports through the error code instead of throwing, so a file that is already
    // gone does no harm.
    std::filesystem::remove(LastRoomFile(engine.Data().Path()), ignored);
}

OnlineRoom::OnlineRoom(Engine& engine) : engine(engine) {}

// The flag is cleared first, so that a late reply sees it before it touches a member. The player
// then goes before the client and the HTTP client it was built on.
OnlineRoom::~OnlineRoom() {
    *alive = false;
    player.reset();
    client.reset();
    http.reset();
}

void OnlineRoom::Tick(Engine&) {
    // Every action the room's checks refused is told once.
    const room::RoomReplay* replay = Replay();
    if (!replay) {
        // Without a replay the count starts over, so that the next room's refusals are told from
        // the first one.
        refusalsTold = 0;
        return;
    }
    // The count is also the index of the next entry to tell: with 3 told and 5 in the list,
    // entries 3 and 4 are logged now.
    for (; refusalsTold < replay->Refused().size(); ++refusalsTold) {
        Log::Info("Online room: " + replay->Refused()[refusalsTold]);
    }
}

OnlineRoom& OnlineRoom::Of(Engine& engine) {
    return engine.System<OnlineRoom>();
}

std::string OnlineRoom::Code() const {
    return player ? player->Code() : "";
}

int OnlineRoom::Seat() const {
    return player ? player->Seat() : -1;
}

bool OnlineRoom::Owner() const {
    return owner;
}

const room::Room* OnlineRoom::Lobby() const {
    // The pointer is borrowed from the player, so it must not be kept across Leave, nor across a
    // new Create or Join, which call it.
    return player && player->Lobby() ? &*player->Lobby() : nullptr;
}

const room::RoomReplay* OnlineRoom::Replay() const {
    return player ? player->Replay() : nullptr;
}

void OnlineRoom::Roll() {
    if (player) {
        player->Roll();
    }
}

void OnlineRoom::Choose(int pawn) {
    if (player) {
        player->Choose(pawn);
    }
}

void OnlineRoom::Changed() {
    if (onChange) {
        onChange();
    }
}

// Stops the client but keeps the player, because the player's own callbacks lead here and must not
// destroy it while they run. The client is still null when Begin finds no back end address.
void OnlineRoom::Fail(const std::string& logLine, const std::string& message) {
    Log::Error("Online room: " + logLine);
    stage = Stage::Failed;
    trouble = message;
    if (client) {
        client->Stop();
    }
    Changed();
}

void OnlineRoom::Leave() {
    *alive = false;
    // Replies still under way hold the old flag, which is now false. The fresh flag belongs to the
    // next room, so they stay silent even after that one has begun.
    alive = std::make_shared<bool>(true);
    if (client) {
        client->Stop();
    }
    // Same order as in the destructor: the player refers to both clients, and the room client to
    // the HTTP client.
    player.reset();
    client.reset();
    http.reset();
    applied.clear();
    boardReady = nullptr;
    stage = Stage::None;
    following = false;
    owner = false;
    trouble.clear();
}

// A fresh client on the back end the game was given, logged in with the device's own login.
void OnlineRoom::Begin(std::function<void()> then) {
    // Clears boardReady and the queue too, so a board must set its hook after this point. The
    // launch options, the characters and onChange survive.
    Leave();
    config = CloudServices::Of(engine).Config();
    // On this path, as on a failed login, the player is never built and the continuation never
    // runs.
    if (config.backendUrl.empty()) {
        Fail("no back end is set (--backend or LUDO_BACKEND_URL)", Unreachable);
        return;
    }
    // The device writes with its own login, never the operator's.
    config.user.clear();
    config.password.clear();
    stage = Stage::Connecting;
    Changed();
    http = std::make_unique<HttpClient>(engine.Continuations(), 2);
    client = std::make_unique<room::RoomClient>(config, *http);
    room::UseDeviceLogin(engine.Data().Path(), *client,
                         [this, then = std::move(then), alive = alive](
                             std::optional<room::DeviceLogin> login, const std::string& why) {
                             if (!*alive) {
                                 return;
                             }
                             if (!login) {
                                 Fail(why, Unreachable);
                                 return;
                             }
                             room::RoomPlayer::Options options;
                             options.user = login->user;
                             options.key = login->key;
                             options.character = launch.character;
                             options.otherCharacters = characters;
                             options.autoPlay = launch.autoPlay;
                             // The computer's seats move at a player's pace; a seat that plays by
                             // itself for a test keeps the room quick.
                             options.thinkMs = launch.autoPlay ? AutoThinkMs : ComputerThinkMs;
                             options.turnTimeoutMs = TurnSeconds * 1000;
                             // The hook is looked up at each call, so one set after the player was
                             // built still counts.
                             options.ready = [this] { return !boardReady || boardReady(); };
                             options.quietCheckMs = QuietCheckSeconds * 1000;
                             player = std::make_unique<room::RoomPlayer>(*client, *http,
                                                                         rules::Board{}, options);
                             player->onRoom = [this](const room::Room& room) {
                                 // The stage test lets Started run once, however often the playing
                                 // room is reported.
                                 if (room.state == "playing" && stage == Stage::Lobby) {
                                     Started();
                                 }
                                 // With startAt 2, seats of kind human, human, open and open give
                                 // a held count of 2, and the owner's device starts the room.
                                 if (owner && launch.startAt > 0 && room.state == "open") {
                                     int held = 0;
                                     for (const room::RoomSeat& seat : room.seats) {
                                         held += seat.kind == "human" ? 1 : 0;
                                     }
                                     if (held >= launch.startAt) {
                                         // Cleared before the call, so that the next report of the
                                         // room does not ask for the start again.
                                         launch.startAt = 0;
                                         Start({launch.open, launch.open, launch.open});
                                     }
                                 }
                                 Changed();
                             };
                             player->onApplied = [this](const room::AppliedAction& step) {
                                 applied.push_back(step);
                                 lastApplied = clock();
                             };
                             player->onTrouble = [this](const std::string& why) {
                                 // An empty text means that the trouble is over; the stage is left
                                 // as it is.
                                 if (why.empty()) {
                                     Log::Info("Online room: the back end answers again");
                                     return;
                                 }
                                 // Unlike in onGone, the noted room stays on file, so it can still
                                 // be rejoined later.
                                 Fail("the back end cannot be reached: " + why, Unreachable);
                             };
                             player->onGone = [this](const std::string& why) {
                                 // Nothing to rejoin: the room is not kept for "Rejoin".
                                 Forget();
                                 Fail("room " + player->Code() + " is gone: " + why, Gone);
                             };
                             then();
                         });
}

// A failed write is only logged: play goes on, and just the later rejoin is lost.
void OnlineRoom::Keep(const std::string& code) {
    std::string why;
    if (!DataFolder::WriteFileAtomic(LastRoomFile(engine.Data().Path()), code, &why)) {
        Log::Error("Online room: cannot note the room for a rejoin: " + why);
    }
}

void OnlineRoom::Started() {
    stage = Stage::Playing;
    // Leave does not reset this time, so without this line the first turn could be measured from
    // an earlier room.
    lastApplied = clock();
    Log::Info("Online room " + player->Code() + " started");
}

void OnlineRoom::Create(const std::string& character) {
    launch.character = character;
    Begin([this] {
        player->Create([this, alive = alive](const std::string& code, const std::string& why) {
            if (!*alive) {
                return;
            }
            if (code.empty()) {
                Fail("the room was not made: " + why, Unreachable);
                return;
            }
            // Ownership and stage are set before Follow, because onRoom reads both to decide
            // whether to start the room.
            owner = true;
            stage = Stage::Lobby;
            Log::Info("Room code: " + code);
            Keep(code);
            player->Follow();
            Changed();
        });
    });
}

void OnlineRoom::Join(const std::string& code, const std::string& character) {
    launch.character = character;
    Begin([this, code] {
        player->Join(code, [this, code, alive = alive](bool ok, const std::string& why) {
            if (!*alive) {
                return;
            }
            if (!ok) {
                Fail("cannot join room " + code + ": " + why, NoRoom);
                return;
            }
            const room::Room* room = Lobby();
            // Ownership is worked out from the room itself, so the maker who rejoins gets it back:
            // the user in this device's seat is compared with the room's owner.
            owner = room && room->owner == room->seats[static_cast<std::size_t>(Seat())].user;
            stage = Stage::Lobby;
            Keep(code);
            Log::Info("Joined room " + code + " in seat " + std::to_string(Seat() + 1));
            player->Follow();
            // onRoom passes over a playing room while the stage is still Connecting, so a rejoin
            // to a running match is started here.
            if (room && room->state == "playing") {
                Started();
            }
            Changed();
        });
    });
}

void OnlineRoom::Start(const std::vector<std::string>& openSeats) {
    if (!player || !owner || stage != Stage::Lobby) {
        return;
    }
    // Each computer seat plays a character of its own.
    std::vector<std::string> seats = openSeats;
    std::vector<std::string> taken;
    if (const room::Room* room = Lobby()) {
        for (const room::RoomSeat& seat : room->seats) {
            taken.push_back(seat.character);
        }
    }
    // With characters A, B and C and A taken, the seats computer, off, computer become computer:B,
    // off, computer:C. When no free character is left, a seat stays plain computer.
    for (std::string& seat : seats) {
        for (const std::string& character : characters) {
            // Once a name is added the text no longer equals "computer", so the rest of the inner
            // loop leaves the seat alone.
            if (seat == "computer" &&
                std::find(taken.begin(), taken.end(), character) == taken.end()) {
                seat += ":" + character;
                taken.push_back(character);
            }
        }
    }
    // The stage stays Lobby until onRoom reports the room as playing, so after a refused start the
    // owner can try again.
    player->Start(seats, [alive = alive](bool ok, const std::string& why) {
        if (*alive && !ok) {
            Log::Error("Online room: the room did not start: " + why);
        }
    });
}

void OnlineRoom::UseBoard(const rules::Board& board) {
    // Without a player the board is dropped, not remembered, so it has to be given again once a
    // room is joined.
    if (player) {
        player->UseBoard(board);
    }
}
