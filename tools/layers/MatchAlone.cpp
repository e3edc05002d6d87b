// Links the rules with the platform alone: a two-seat match manager in a headless engine
// hands the turn on. It is built and run with the test suite, so a rule that reaches a
// layer above it no longer links.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "match/Dice.h"
#include "match/GameManger.h"
#include "match/Player.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Object.h"
#include "platform/engine/Scene.h"

namespace {

// Two seats, the setup, one hand-over: true when the second seat has the turn.
bool Run(Engine& engine) {
    Scene& scene = engine.ActiveScene();
    auto* manager = scene.CreateObject("GameManger")->AddComponent<GameManger>();
    std::vector<Player*> seats;
    for (const char* name : {"red", "green"}) {
        Object* seat = scene.CreateObject(name);
        seats.push_back(seat->AddComponent<Player>());
        scene.CreateObject("die", seat)->AddComponent<Dice>()->player = seats.back();
    }
    manager->numberOfPlayers = 2;
    engine.Step(1.0f / 60);
    manager->SetUpMatch(seats, {}, nullptr);
    manager->NextPlayer();
    engine.Step(1.0f / 60);
    return manager->current_player.Is(seats[1]);
}

}  // namespace

int main() {
    EngineOptions options;
    options.headless = true;
    options.network = NetworkMode::Offline;
    std::string folder = (std::filesystem::temp_directory_path() / "ludo-match-XXXXXX").string();
    options.dataDir = mkdtemp(folder.data());
    bool handedOn = false;
    {
        Engine engine(options);
        handedOn = Run(engine);
    }
    std::error_code ignored;
    std::filesystem::remove_all(options.dataDir, ignored);
    std::puts(handedOn ? "match alone: the turn passed" : "match alone: the turn did not pass");
    return handedOn ? 0 : 1;
}
