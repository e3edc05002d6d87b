/*
 * Plays one device's part in a room. A seat is taken by writing the room document; after that Take
 * gets each batch of the feed, offers it to the replay, applies the steps that are ready, and lets
 * Duties and Watch plan what this device writes next. A step written here is not applied here: it
 * counts once the feed brings it back, so all moves take the same path. Step numbers guard the
 * timers, and callbacks test the shared alive flag before they touch the player.
 */
#include "match/online/RoomPlayer.h"

#include <algorithm>

#include "match/room/DiceCommitment.h"
#include "match/room/RoomCode.h"
#include "platform/cloud/HttpClient.h"

using nlohmann::json;

namespace room {

namespace {
// Attempts in all, each a fresh read and one write, since several devices may race for the same
// seats.
constexpr int JoinTries = 40;
}

RoomPlayer::RoomPlayer(RoomClient& client, HttpClient& http, rules::Board board, Options options)
    : client(client), http(http), board(std::move(board)), options(std::move(options)) {}

// Writing without a revision makes a code already in use answer with a conflict, and a new code is
// drawn. The code, seat and lobby are set only once the write succeeded; on failure done gets an
// empty code and the reason.
void RoomPlayer::Create(std::function<void(const std::string&, const std::string&)> done) {
    Room made;
    made.code = NewRoomCode();
    made.owner = options.user;
    // Sitting down commits to the secret for roll 0. Secrets are computed from the key, code, seat
    // and roll, so the same one can be computed again when it has to be revealed.
    made.seats[0] = {"human", options.user, options.character,
                     Commitment(SecretFor(options.key, made.code, 0, 0))};
    client.WriteRoom(made, "",
                     [this, made, done = std::move(done), alive = alive](WriteResult result) {
                         if (!*alive) {
                             return;
                         }
                         if (result.conflict) {
                             Create(done);  // the code is taken: another
                             return;
                         }
                         if (!result.ok) {
                             done("", result.error);
                             return;
                         }
                         code = made.code;
                         seat = 0;
                         lobby = made;
                         done(code, "");
                     });
}

void RoomPlayer::Join(const std::string& room, std::function<void(bool, const std::string&)> done) {
    code = room;
    JoinTry(JoinTries, std::move(done));
}

void RoomPlayer::JoinTry(int tries, std::function<void(bool, const std::string&)> done) {
    client.ReadRoom(code, [this, tries, done = std::move(done), alive = alive](RoomRead read) {
        if (!*alive) {
            return;
        }
        if (!read.ok) {
            done(false, read.error);
            return;
        }
        if (!read.room) {
            done(false, "there is no room " + code);
            return;
        }
        Room room = *read.room;
        lobby = room;
        // Looked up before the state is checked, so a device that already holds a seat gets it
        // back even in a room that has started, and without a write.
        const int held = room.SeatOf(options.user);
        if (held >= 0) {
            seat = held;
            done(true, "");
            return;
        }
        if (room.state != "open") {
            done(false, "room " + code + " has started");
            return;
        }
        int open = -1;
        // Takes the lowest open seat: with seats human, open, open the loop ends with open at 1.
        // It stays -1 when none is open.
        for (int s = 0; s < RoomSeats && open < 0; ++s) {
            open = room.seats[static_cast<std::size_t>(s)].kind == "open" ? s : -1;
        }
        if (open < 0) {
            done(false, "room " + code + " is full");
            return;
        }
        room.seats[static_cast<std::size_t>(open)] = {
            "human", options.user, FreeCharacter(room),
            Commitment(SecretFor(options.key, code, open, 0))};
        // Naming the revision just read lets the write succeed only if nobody changed the room
        // since; otherwise the next try reads again and picks a seat anew.
        client.WriteRoom(room, read.revision,
                         [this, tries, open, room, done, alive](WriteResult result) {
                             if (!*alive) {
                                 return;
                             }
                             // Another device got in first: a conflict, or a refusal
                             // when the server checks the seats before the revision.
                             if ((result.conflict || result.refused) && tries > 1) {
                                 JoinTry(tries - 1, done);
                                 return;
                             }
                             if (!result.ok) {
                                 done(false, result.error);
                                 return;
                             }
                             seat = open;
                             lobby = room;
                             done(true, "");
                         });
    });
}

// Keeps the wished character if no seat has it, else takes the first free one of the others. When
// all are taken it returns the wished one, so two seats can then share a character.
std::string RoomPlayer::FreeCharacter(const Room& room) const {
    auto taken = [&room](const std::string& character) {
        return std::any_of(room.seats.begin(), room.seats.end(),
                           [&](const RoomSeat& seat) { return seat.character == character; });
    };
    if (!taken(options.character)) {
        return options.character;
    }
    for (const std::string& other : options.otherCharacters) {
        if (!taken(other)) {
            return other;
        }
    }
    return options.character;
}

void RoomPlayer::Start(const std::vector<std::string>& openSeats,
                       std::function<void(bool, const std::string&)> done) {
    client.ReadRoom(code, [this, openSeats, done = std::move(done), alive = alive](RoomRead read) {
        if (!*alive) {
            return;
        }
        if (!read.ok || !read.room) {
            done(false, read.ok ? "there is no room " + code : read.error);
            return;
        }
        Room room = *read.room;
        std::size_t next = 0;
        for (auto& s : room.seats) {
            if (s.kind == "open") {
                // Entries go to the open seats in order, not by seat number: with seats 1 and 3
                // open and only "computer" given, seat 1 becomes the computer as "plumco" and seat
                // 3 is "off". Without a colon, substr takes the whole text as the kind.
                const std::string given = next < openSeats.size() ? openSeats[next] : "off";
                const std::size_t colon = given.find(':');
                s.kind = given.substr(0, colon);
                s.character = s.kind != "computer"         ? ""
                              : colon == std::string::npos ? "plumco"
                                                           : given.substr(colon + 1);
                ++next;
            }
        }
        room.state = "playing";
        client.WriteRoom(room, read.revision, [this, openSeats, done, alive](WriteResult result) {
            if (!*alive) {
                return;
            }
            // The retry reads the room again, so a seat taken meanwhile is no longer open and
            // keeps its player; the entries then go to the seats still open.
            if (result.conflict) {
                Start(openSeats, done);  // a seat was taken meanwhile
                return;
            }
            done(result.ok, result.error);
        });
    });
}

void RoomPlayer::Follow() {
    client.Follow(
        code,
        [this, alive = alive](const std::vector<json>& documents) {
            if (*alive) {
                Take(documents);
            }
        },
        [this, alive = alive](const std::string& why) {
            if (*alive && onTrouble) {
                onTrouble(why);
            }
        },
        [this, alive = alive](const std::string& why) {
            if (*alive) {
                Gone(why);
            }
        });
    if (options.quietCheckMs > 0) {
        Later(options.quietCheckMs, [this, alive = alive] {
            if (*alive) {
                CheckWhenQuiet();
            }
        });
    }
}

// Checks that the room still exists when the feed has brought nothing for a whole interval. Any
// batch in the interval spares the read. Each check plans the next one, until the room is gone or
// the match is over.
void RoomPlayer::CheckWhenQuiet() {
    if (gone || (replay && replay->Match().waiting == rules::Waiting::Over)) {
        return;
    }
    auto again = [this, alive = alive] {
        Later(options.quietCheckMs, [this, alive] {
            if (*alive) {
                CheckWhenQuiet();
            }
        });
    };
    if (heardSinceCheck) {
        heardSinceCheck = false;
        again();
        return;
    }
    client.ReadRoom(code, [this, again, alive = alive](RoomRead read) {
        if (!*alive) {
            return;
        }
        // Only a clear answer counts: a back end that does not answer is the feed's to tell.
        if (read.ok && !read.room) {
            Gone("its room document is not there");
            return;
        }
        again();
    });
}

void RoomPlayer::Written(const WriteResult& result) {
    if (result.missing) {
        Gone("a write was answered " + result.error);
    }
}

// The feed, a write and the quiet check can each find the room gone; the first one stops the feed
// and tells, and later ones do nothing.
void RoomPlayer::Gone(const std::string& why) {
    if (gone) {
        return;
    }
    gone = true;
    client.Stop();
    if (onGone) {
        onGone(why);
    }
}

void RoomPlayer::UseBoard(rules::Board played) {
    board = std::move(played);
    if (!replay && lobby && lobby->state == "playing") {
        replay = std::make_unique<RoomReplay>(board, *lobby, options.computer);
        // The room may have started before the board was there. The empty batch makes Take offer
        // the documents held in early and plan this device's next step.
        Take({});
    }
}

void RoomPlayer::Take(const std::vector<json>& documents) {
    heardSinceCheck = true;
    for (const json& document : documents) {
        const std::string type = document.value("type", "");
        std::string why;
        if (type == "room") {
            Room room;
            if (FromDocument(document, room, &why) && room.code == code) {
                lobby = room;
                if (room.state == "playing" && !replay && !board.seats.empty()) {
                    replay = std::make_unique<RoomReplay>(board, room, options.computer);
                }
                if (onRoom) {
                    onRoom(room);
                }
            }
        } else if (!replay) {
            // The replay needs both a room in play and a board. Until then actions and reveals are
            // held in the order they came.
            early.push_back(document);
        } else if (type == "action") {
            Action action;
            if (FromDocument(document, action, &why)) {
                // A number is told once, even if the feed brings its action again.
                if (arrived.insert(action.n).second && onArrived) {
                    onArrived(action.n);
                }
                replay->Offer(action);
            }
        } else if (type == "reveal") {
            Reveal reveal;
            if (FromDocument(document, reveal, &why)) {
                replay->Offer(reveal);
            }
        }
    }
    if (!replay) {
        return;
    }
    if (!early.empty()) {
        std::vector<json> held = std::move(early);
        // A moved-from vector may still hold elements, so it is cleared before the call; otherwise
        // Take could come back to this branch again. The inner call then does the advancing for
        // both batches.
        early.clear();
        Take(held);
        return;
    }
    for (const AppliedAction& step : replay->Advance()) {
        // The last applied step decides: a timed-out roll for seat 2 leaves 2 here, and a step
        // that seat's own device writes next sets it back to -1.
        timedOutSeat = step.action.timedOut ? step.action.seat : -1;
        if (onApplied) {
            onApplied(step);
        }
    }
    Duties();
    Watch();
}

void RoomPlayer::Later(int ms, std::function<void()> call) {
    if (options.later) {
        options.later(ms, std::move(call));
    } else {
        http.After(ms, std::move(call));
    }
}

// Sets a timer for the next step unless the match is over, this device has no revealing seat, the
// step is already watched, or it is this seat's own turn with no reveal missing. Several devices
// may watch the same step; the server keeps the first write.
void RoomPlayer::Watch() {
    const rules::Match& match = replay->Match();
    const int n = replay->NextNumber();
    if (match.waiting == rules::Waiting::Over || seat < 0 || !replay->Revealing(seat) ||
        watched == n || (match.current == seat && replay->MissingReveals().empty())) {
        return;
    }
    watched = n;
    // The rest of a turn already played for its seat follows at once; once that is written,
    // the reveals it waits for get the whole time.
    const int wait =
        timedOutSeat == match.current && replay->MissingReveals().empty() && !sent.contains(n)
            ? options.thinkMs
            : options.turnTimeoutMs;
    Later(wait, [this, n, alive = alive] {
        if (*alive && replay && replay->NextNumber() == n) {
            // Watch again: what was written for the step may itself wait (a roll played for
            // a silent seat waits for that seat's reveal until it is dropped).
            watched = 0;
            // Goes before Watch: once step n is in sent, the new wait is turnTimeoutMs rather than
            // thinkMs.
            TimeOut(n);
            Watch();
        }
    });
}

void RoomPlayer::TimeOut(int n) {
    const rules::Match& match = replay->Match();
    if (match.waiting == rules::Waiting::Over) {
        return;
    }
    const std::vector<int> missing = replay->MissingReveals();
    if (!missing.empty()) {
        // The roll waiting for reveals already has number n, so the drops follow it: with n at 12
        // and seats 1 and 3 silent, they are written as 13 and 14.
        int at = n + 1;
        for (const int silent : missing) {
            Action drop;
            drop.room = code;
            drop.n = at++;
            drop.seat = silent;
            drop.by = options.user;
            drop.kind = "drop";
            drop.roll = replay->NextRoll();
            Send(drop);
        }
        return;
    }
    if (match.current == seat && !replay->ComputerPlayed(seat)) {
        return;
    }
    Action action = match.waiting == rules::Waiting::Roll
                        ? NextAction("roll", -1)
                        : NextAction("choice", replay->ComputerPawn());
    // Marks only turns taken over from a person; a late computer turn is an ordinary one. Take
    // reads the mark to let the rest of that turn follow after thinkMs.
    action.timedOut = !replay->ComputerPlayed(match.current);
    Send(action);
}

// Names one device as the writer of the next step, so that devices do not race in normal play. If
// the owner's seat no longer reveals and only seats 2 and 3 do, seat 2 writes for the computer.
bool RoomPlayer::Writes() const {
    const int current = replay->Match().current;
    if (!replay->ComputerPlayed(current)) {
        return current == seat;
    }
    // The computer's seats: the owner's device, or the first device still in when it is not.
    const int owner = replay->Seats().SeatOf(replay->Seats().owner);
    if (owner >= 0 && replay->Revealing(owner)) {
        return owner == seat;
    }
    for (int s = 0; s < RoomSeats; ++s) {
        if (replay->Revealing(s)) {
            return s == seat;
        }
    }
    return false;
}

Action RoomPlayer::NextAction(const std::string& kind, int pawn) const {
    Action action;
    action.room = code;
    action.n = replay->NextNumber();
    action.seat = replay->Match().current;
    action.by = options.user;
    action.kind = kind;
    if (kind == "choice") {
        action.pawn = pawn;
    } else {
        action.roll = replay->NextRoll();
        // The secret is that of the writer's own seat, even when the action is for another seat.
        // Roll 5 carries this seat's secret for 5 and its commitment for 6, so the next reveal has
        // something to be checked against.
        action.reveal = SecretFor(options.key, code, seat, action.roll);
        action.commit = Commitment(SecretFor(options.key, code, seat, action.roll + 1));
    }
    return action;
}

void RoomPlayer::Send(const Action& action) {
    // A scheduled Act, a press by the player and a timeout can all reach the same step; the first
    // to claim the number writes it. It is claimed before the write, so nothing slips in while the
    // answer is under way.
    if (!sent.insert(action.n).second) {
        return;
    }
    if (onSent) {
        onSent(action.n);
    }
    client.Write(ToDocument(action), [this, alive = alive](WriteResult result) {
        // A conflict means another device wrote this step first: the feed brings it.
        if (*alive) {
            Written(result);
        }
    });
}

void RoomPlayer::Duties() {
    const rules::Match& match = replay->Match();
    if (match.waiting == rules::Waiting::Over || seat < 0 || !replay->Revealing(seat)) {
        return;
    }
    const int roll = replay->NextRoll();
    const bool writes = Writes();
    // A roll another device wrote for this seat after its time ran out waits for this
    // device's reveal like any other roll.
    const std::vector<int> missing = replay->MissingReveals();
    const bool asked = std::find(missing.begin(), missing.end(), seat) != missing.end();
    // The writer's secret travels inside its roll, so only the other seats send a reveal of their
    // own. The insert stands last so that a roll is marked as revealed only when the reveal really
    // goes out.
    if (match.waiting == rules::Waiting::Roll && (!writes || asked) &&
        revealed.insert(roll).second) {
        const Reveal reveal{code,
                            roll,
                            seat,
                            options.user,
                            SecretFor(options.key, code, seat, roll),
                            Commitment(SecretFor(options.key, code, seat, roll + 1))};
        client.Write(ToDocument(reveal), [this, alive = alive](WriteResult result) {
            if (*alive) {
                Written(result);
            }
        });
    }
    const bool automatic = replay->ComputerPlayed(match.current) || options.autoPlay;
    const int n = replay->NextNumber();
    // Duties runs after every batch, so scheduled keeps a second timer from being set for the same
    // step.
    if (!writes || !automatic || sent.contains(n) || scheduled == n) {
        return;
    }
    scheduled = n;
    Later(options.thinkMs, [this, n, alive = alive] {
        if (*alive) {
            Act(n);
        }
    });
}

void RoomPlayer::Act(int n) {
    // Time has passed since this was planned: if step n was applied meanwhile, the call does
    // nothing.
    if (!replay || replay->NextNumber() != n ||
        !(options.autoPlay || replay->ComputerPlayed(replay->Match().current))) {
        return;
    }
    // Asks again every ReadyPollMs until the caller is ready; automatic play does not wait for it.
    if (!options.autoPlay && options.ready && !options.ready()) {
        Later(ReadyPollMs, [this, n, alive = alive] {
            if (*alive) {
                Act(n);
            }
        });
        return;
    }
    const rules::Match& now = replay->Match();
    if (now.waiting == rules::Waiting::Roll) {
        Send(NextAction("roll", -1));
    } else if (now.waiting == rules::Waiting::Choice) {
        Send(NextAction("choice", replay->ComputerPawn()));
    }
}

// A second press before the step comes back on the feed is dropped by Send, since the number is
// still the same.
void RoomPlayer::Roll() {
    if (replay && replay->Match().waiting == rules::Waiting::Roll && Writes()) {
        Send(NextAction("roll", -1));
    }
}

// The pawn is sent as given, so the caller should pass one the rules allow for this roll.
void RoomPlayer::Choose(int pawn) {
    if (replay && replay->Match().waiting == rules::Waiting::Choice && Writes()) {
        Send(NextAction("choice", pawn));
    }
}

}  // namespace room
