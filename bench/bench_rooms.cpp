// Load on one back end: many rooms of four headless clients of the room protocol (no scenes),
// each client with its own login (a session), HTTP client and `_changes` feed, every seat played by
// its device as the computer would, after a think time. Reports the actions written a second
// and the time from an action's write being sent to every client of its room having it
// (median, 99th percentile, largest), how long a roll that has arrived still waits for the
// other devices' reveals, how busy the bench's own loop was, and checks that no action is lost
// or applied twice and that the four clients of every room computed the same match.
//
//   bench_rooms URL [ROOMS] [SECONDS] [THINK_MS]
//
// URL is a back end with the rooms database installed, e.g.
//   tools/backend/start.sh --port 5990 --in-memory --quiet &
//   node tools/backend/rooms.mjs --url http://127.0.0.1:5990
//   build/release/bench_rooms http://127.0.0.1:5990 500 60 1000
// Defaults: 500 rooms, 60 s of play measured, 1000 ms between an action's arrival and the
// next one written (a player's pace; 0 drives the server as fast as it goes).
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <queue>
#include <string>
#include <thread>
#include <vector>

#include "match/online/RoomClient.h"
#include "match/online/RoomPlayer.h"
#include "match/room/DiceCommitment.h"
#include "match/rules/FourSeatBoard.h"
#include "platform/cloud/HttpClient.h"
#include "platform/cloud/HttpTransfer.h"
#include "platform/engine/MainThreadQueue.h"

namespace {

using Clock = std::chrono::steady_clock;

// The think times of every player, run by the main loop (one heap for all, where the HTTP
// client's own delayed calls would each look at the clock every pass).
struct Timers {
    struct Due {
        Clock::time_point at;
        std::function<void()> call;
        bool operator>(const Due& other) const { return at > other.at; }
    };
    std::priority_queue<Due, std::vector<Due>, std::greater<>> due;
    void Add(int ms, std::function<void()> call) {
        due.push({Clock::now() + std::chrono::milliseconds(ms), std::move(call)});
    }
    // Run what is due; how many ran.
    int Run() {
        int ran = 0;
        const auto now = Clock::now();
        while (!due.empty() && due.top().at <= now) {
            auto call = due.top().call;
            due.pop();
            call();
            ++ran;
        }
        return ran;
    }
};
Timers timers;

struct Client {
    Client(MainThreadQueue& queue, const std::string& url, const std::string& user, int thinkMs)
        : http(queue, 2) {
        CloudConfig config;
        config.backendUrl = url;
        config.user = user;
        config.password = "load-" + user;
        client = std::make_unique<room::RoomClient>(config, http);
        room::RoomPlayer::Options options;
        options.user = user;
        options.key = room::NewDeviceKey();
        options.autoPlay = true;
        options.thinkMs = thinkMs;
        options.later = [](int ms, std::function<void()> call) { timers.Add(ms, std::move(call)); };
        player = std::make_unique<room::RoomPlayer>(*client, http, rules::FourSeatBoard(), options);
    }
    HttpClient http;
    std::unique_ptr<room::RoomClient> client;
    std::unique_ptr<room::RoomPlayer> player;
    // The next action number it expects to apply; applied out of order or twice is a fault.
    int expected = 1;
    int faults = 0;
    // When each action's document arrived, until it is applied.
    std::map<int, Clock::time_point> arrivals;
};

struct Timing {
    Clock::time_point sent;
    int arrived = 0;
    Clock::time_point last;
};

// Time the main loop spent working (not waiting): every client's answers and play run on it,
// so a loop busy near all the time would make the bench, not the server, the limit.
Clock::duration mainBusy{};

bool RunUntil(MainThreadQueue& queue, const std::function<bool()>& done, int seconds) {
    const auto deadline = Clock::now() + std::chrono::seconds(seconds);
    while (!done()) {
        const auto pass = Clock::now();
        if (pass > deadline) {
            return false;
        }
        if (queue.Drain() + timers.Run() == 0) {
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        } else {
            mainBusy += Clock::now() - pass;
        }
    }
    return true;
}

double Percentile(std::vector<double> values, double p) {
    if (values.empty()) {
        return 0;
    }
    std::sort(values.begin(), values.end());
    const auto at = static_cast<std::size_t>(p * static_cast<double>(values.size() - 1) + 0.5);
    return values[std::min(at, values.size() - 1)];
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: bench_rooms URL [ROOMS] [SECONDS] [THINK_MS]\n");
        return 2;
    }
    const std::string url = argv[1];
    const int rooms = argc > 2 ? std::atoi(argv[2]) : 500;
    const int seconds = argc > 3 ? std::atoi(argv[3]) : 60;
    const int thinkMs = argc > 4 ? std::atoi(argv[4]) : 1000;
    HttpTransfer::Initialise();
    MainThreadQueue queue;
    const std::string run = room::NewDeviceKey().substr(0, 8);

    std::vector<std::unique_ptr<Client>> clients;
    int made = 0;
    int failed = 0;
    for (int i = 0; i < rooms * 4; ++i) {
        const std::string user = "load" + run + "-" + std::to_string(i);
        clients.push_back(std::make_unique<Client>(queue, url, user, thinkMs));
        clients.back()->client->MakeLogin(user, "load-" + user, [&](room::WriteResult result) {
            ++made;
            failed += result.ok ? 0 : 1;
        });
    }
    const auto setUp = Clock::now();
    if (!RunUntil(
            queue, [&] { return made == rooms * 4; }, 600) ||
        failed > 0) {
        std::fprintf(stderr, "bench_rooms: %d of %d logins failed\n", failed + rooms * 4 - made,
                     rooms * 4);
        return 1;
    }
    std::vector<std::string> codes(static_cast<std::size_t>(rooms));
    int created = 0;
    for (int r = 0; r < rooms; ++r) {
        clients[static_cast<std::size_t>(4 * r)]->player->Create(
            [&, r](const std::string& code, const std::string& why) {
                if (code.empty()) {
                    std::fprintf(stderr, "bench_rooms: a room was not made: %s\n", why.c_str());
                    std::exit(1);
                }
                codes[static_cast<std::size_t>(r)] = code;
                ++created;
            });
    }
    RunUntil(
        queue, [&] { return created == rooms; }, 600);
    // Joins one seat at a time in every room at once, then the owners start.
    for (int seat = 1; seat < 4; ++seat) {
        int joined = 0;
        for (int r = 0; r < rooms; ++r) {
            clients[static_cast<std::size_t>(4 * r + seat)]->player->Join(
                codes[static_cast<std::size_t>(r)], [&](bool ok, const std::string& why) {
                    if (!ok) {
                        std::fprintf(stderr, "bench_rooms: a join failed: %s\n", why.c_str());
                        std::exit(1);
                    }
                    ++joined;
                });
        }
        RunUntil(
            queue, [&] { return joined == rooms; }, 600);
    }
    int started = 0;
    for (int r = 0; r < rooms; ++r) {
        clients[static_cast<std::size_t>(4 * r)]->player->Start(
            {}, [&](bool ok, const std::string& why) {
                if (!ok) {
                    std::fprintf(stderr, "bench_rooms: a start failed: %s\n", why.c_str());
                    std::exit(1);
                }
                ++started;
            });
    }
    RunUntil(
        queue, [&] { return started == rooms; }, 600);
    std::printf("set-up: %d logins, %d rooms in %.1f s\n", rooms * 4, rooms,
                std::chrono::duration<double>(Clock::now() - setUp).count());

    // Timings per room and action number; measured once every room has begun.
    std::vector<std::map<int, Timing>> timings(static_cast<std::size_t>(rooms));
    bool measuring = false;
    std::vector<double> latencies;
    // How long a roll waited, once its document was there, for the other devices' reveals:
    // what commit and reveal adds to a turn.
    std::vector<double> revealWaits;
    long written = 0;
    for (int i = 0; i < rooms * 4; ++i) {
        Client& c = *clients[static_cast<std::size_t>(i)];
        auto& roomTimings = timings[static_cast<std::size_t>(i / 4)];
        c.player->onSent = [&roomTimings, &measuring, &written](int n) {
            auto& timing = roomTimings[n];
            if (timing.arrived == 0 && timing.sent == Clock::time_point()) {
                timing.sent = Clock::now();
                written += measuring ? 1 : 0;
            }
        };
        c.player->onArrived = [&c, &roomTimings, &measuring, &latencies](int n) {
            c.arrivals[n] = Clock::now();
            auto& timing = roomTimings[n];
            if (++timing.arrived == 4 && measuring && timing.sent != Clock::time_point()) {
                latencies.push_back(
                    std::chrono::duration<double, std::milli>(Clock::now() - timing.sent).count());
            }
        };
        c.player->onApplied = [&c, &measuring, &revealWaits](const room::AppliedAction& step) {
            if (step.action.n != c.expected) {
                ++c.faults;
            }
            c.expected = step.action.n + 1;
            const auto arrival = c.arrivals.find(step.action.n);
            if (arrival != c.arrivals.end()) {
                if (measuring && step.action.kind == "roll") {
                    revealWaits.push_back(
                        std::chrono::duration<double, std::milli>(Clock::now() - arrival->second)
                            .count());
                }
                c.arrivals.erase(c.arrivals.begin(), std::next(arrival));
            }
        };
        c.player->Follow();
    }
    // A few seconds for every feed to be running, then the measured span.
    RunUntil(
        queue, [] { return false; }, 5);
    measuring = true;
    mainBusy = {};
    const auto begin = Clock::now();
    RunUntil(
        queue, [] { return false; }, seconds);
    measuring = false;
    const double span = std::chrono::duration<double>(Clock::now() - begin).count();
    const double busyShare = std::chrono::duration<double>(mainBusy).count() / span;

    // Stop playing, let the last writes arrive, then compare each room's four matches.
    for (auto& c : clients) {
        c->player->AutoPlay(false);
    }
    RunUntil(
        queue, [] { return false; }, 3);
    int faults = 0;
    int differing = 0;
    int over = 0;
    for (int r = 0; r < rooms; ++r) {
        const auto* first = clients[static_cast<std::size_t>(4 * r)]->player->Replay();
        over += first && first->Match().waiting == rules::Waiting::Over ? 1 : 0;
        for (int s = 0; s < 4; ++s) {
            const Client& c = *clients[static_cast<std::size_t>(4 * r + s)];
            faults += c.faults;
            const auto* replay = c.player->Replay();
            if (!first || !replay || replay->NextNumber() != first->NextNumber() ||
                !(replay->Match() == first->Match()) || !replay->Refused().empty() ||
                !replay->DiceFaults().empty()) {
                ++differing;
            }
        }
    }
    std::printf("rooms: %d of four clients, think time %d ms, measured %.1f s\n", rooms, thinkMs,
                span);
    std::printf("the bench's main loop was busy %.0f%% of the time\n", 100 * busyShare);
    std::printf("actions written: %ld (%.0f a second); reached all four clients: %zu\n", written,
                static_cast<double>(written) / span, latencies.size());
    std::printf(
        "write to all four clients: median %.1f ms, 99th percentile %.1f ms, largest %.1f ms\n",
        Percentile(latencies, 0.5), Percentile(latencies, 0.99), Percentile(latencies, 1.0));
    std::printf(
        "a roll waiting for its reveals once it arrived: median %.1f ms, 99th percentile %.1f "
        "ms (%zu rolls)\n",
        Percentile(revealWaits, 0.5), Percentile(revealWaits, 0.99), revealWaits.size());
    std::printf(
        "applied out of order or twice: %d; clients that differ from their room: %d; "
        "matches over: %d\n",
        faults, differing, over);
    // Ends here: taking down thousands of HTTP clients one after the other costs minutes and
    // measures nothing.
    std::fflush(stdout);
    std::_Exit(faults == 0 && differing == 0 ? 0 : 1);
}
