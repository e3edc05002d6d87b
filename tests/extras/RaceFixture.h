#pragma once

#include <string>
#include <vector>

#include "extras/FollowThePath.h"
#include "extras/GameControl.h"
#include "platform/engine/Object.h"
#include "platform/engine/ui/TextLabel.h"
#include "tests/engine/HeadlessEngine.h"

// How a test race is laid out.
struct RaceSetup {
    // Waypoints of each path.
    int waypoints = 10;
    // Waypoint each token starts on.
    int start1 = 0;
    int start2 = 0;
    // World units per second.
    float speed = 2.5f;
    // Whether the control is created before the tokens (its update then runs first).
    bool controlFirst = false;
};

// A race in a scene of its own: the three texts, two tokens on paths of waypoints one unit
// apart (player 1 along y = 0, player 2 along y = 1) and the race control.
struct RaceFixture {
    explicit RaceFixture(RaceSetup setup = RaceSetup()) {
        h.engine.RegisterScene("Race", [setup](Scene& scene) {
            auto control = [&scene] { scene.CreateObject("Control")->AddComponent<GameControl>(); };
            if (setup.controlFirst) {
                control();
            }
            for (const char* name : {"WhoWinsText", "Player1MoveText", "Player2MoveText"}) {
                scene.CreateObject(name)->AddComponent<TextLabel>();
            }
            for (int player : {1, 2}) {
                Object* o = scene.CreateObject("Player" + std::to_string(player));
                auto* token = o->AddComponent<FollowThePath>(setup.speed);
                for (int i = 0; i < setup.waypoints; ++i) {
                    token->waypoints.push_back({static_cast<float>(i), player - 1.f, 0});
                }
                token->waypointIndex = player == 1 ? setup.start1 : setup.start2;
            }
            if (!setup.controlFirst) {
                control();
            }
        });
        Load();
    }

    // Load the race scene (again) and run its first frame.
    void Load() {
        h.engine.LoadScene("Race");
        h.Frames(1);
    }
    // Throw for a player as a die would, then run frames until no token walks (at most 20 s).
    void Throw(int player, int value) {
        GameControl::diceSideThrown = value;
        GameControl::MovePlayer(player);
        for (int i = 0; i < 1200 && GameControl::AnyTokenWalking() && !GameControl::gameOver; ++i) {
            h.Frames(1);
        }
        h.Frames(1);
    }

    Object& Named(const std::string& name) { return *h.engine.FindByName(name, true); }
    FollowThePath& Token(int player) { return *GameControl::Token(player); }
    bool Shown(const std::string& name) { return Named(name).ActiveSelf(); }
    std::string WinText() { return Named("WhoWinsText").GetComponent<TextLabel>()->text; }
    // Whether a token stands exactly on a waypoint of its path.
    bool OnWaypoint(int player, int waypoint) {
        return Token(player).Owner()->Position() ==
               Token(player).waypoints[static_cast<std::size_t>(waypoint)];
    }

    HeadlessEngine h;
};
