#pragma once

#include <string>
#include <utility>

#include "platform/engine/Behaviour.h"

// Switches the music when its scene starts: stops what plays and starts the scene's tune.
class SceneMusicStarter : public Behaviour {
public:
    SceneMusicStarter() = default;
    // A starter for a scene that plays startMusic in place of stopMusic.
    SceneMusicStarter(std::string startMusic, std::string stopMusic)
        : StartMusic(std::move(startMusic)), StopMusic(std::move(stopMusic)) {}

    // Stops the music that plays and starts the scene's tune.
    void Start() override;

private:
    std::string StartMusic;
    std::string StopMusic;
};
