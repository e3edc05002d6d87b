#pragma once

#include <memory>
#include <vector>

#include "match/rules/HouseRules.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/Routine.h"
#include "scenes/board/BoardSceneSeats.h"

struct SceneData;

// Starts a match on a board scene opened without the menus: once every object of the scene
// has started, the seats of the command line go through the match setup.
class BoardSceneStart : public Behaviour {
public:
    // The seats to start with.
    std::vector<SeatChoice> seats;
    // The pictures the seats' choices name.
    std::shared_ptr<const SceneData> data;
    // The house rules to play by.
    rules::HouseRules rules;

    // Sets the match up on the next frame.
    void Start() override;

private:
    Routine StartMatch();
};
