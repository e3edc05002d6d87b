#pragma once

#include <memory>

#include "scenes/ManagerObjects.h"

class Scene;

// Builds the scene "Room", the room screen of online play, for a 540 x 960 portrait screen.
//
// Object names a script can tap or check:
//   "RoomCreate", "RoomJoinPad", "RoomRejoin"   make a room, open the code pad, take the seat
//                           again in the room last played (shown when there is one)
//   "RoomKey-X"             the pad's key of letter X; "RoomErase" takes the last one back,
//                           "RoomJoin" joins the room typed ("RoomTyped")
//   "RoomCode"              the room's code in large letters
//   "RoomSeat-k"            seat k's line (1 to 4); "RoomSeat-k-Kind" sets an open seat to
//                           the computer or off (the room's maker only)
//   "RoomStart"             starts the room (the maker, with two seats or more in play)
//   "RoomStatus"            what is going on; "RoomBack" back to the main menu
class RoomScene {
public:
    static constexpr const char* sceneName = "Room";

    static void Build(Scene& scene, const std::shared_ptr<const SceneData>& data);
};
