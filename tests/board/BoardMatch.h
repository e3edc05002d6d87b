#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "audio/AudioManager.h"
#include "match/GameManger.h"
#include "match/Pawn.h"
#include "match/Player.h"
#include "platform/engine/Engine.h"
#include "scenes/SceneRegistry.h"
#include "tests/engine/HeadlessEngine.h"
#include "tests/match/SeatList.h"

// A board scene opened straight from a seat list in the headless engine, as `ludo --scene
// BoardScene --seats SEATS` opens it.
struct BoardMatch {
    explicit BoardMatch(const std::string& seats, std::uint64_t seed = 1,
                        const std::string& report = "")
        : host(seed) {
        // What a player sees is laid out for every frame, as the window draws them.
        host.layOut = true;
        std::string error;
        registered = RegisterScenes(host.engine, {seats, report}, &error);
        EXPECT_TRUE(registered) << error;
        host.engine.LoadScene("BoardScene");
        host.Frames(2);
    }

    GameManger& Manager() const { return *GameManger::instance.Get(); }
    AudioManager& Audio() const { return *AudioManager::instance.Get(); }
    Engine& GetEngine() { return host.engine; }
    Object* Named(const std::string& name) const { return host.engine.FindByName(name, true); }
    // The seat of a colour ("Red", "Green", "Blue", "Yellow").
    Player* Seat(const std::string& colour) const {
        return Named("Seat-" + colour)->GetComponent<Player>();
    }
    double Now() const { return host.engine.GetTime().time; }

    // Run 60 Hz frames until the match is over or maxSeconds of game time have passed,
    // calling perFrame after each frame; whether the match ended.
    bool PlayToEnd(double maxSeconds, const std::function<void()>& perFrame = {}) {
        const double until = Now() + maxSeconds;
        while (!Manager().gameOver && Now() < until) {
            host.Frames(1);
            if (perFrame) {
                perFrame();
            }
        }
        return Manager().gameOver;
    }

    HeadlessEngine host;
    bool registered = false;
};
