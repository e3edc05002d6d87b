#pragma once

#include <vector>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Math.h"

// Walks a race token along its path of waypoints, one waypoint after another, while it is
// allowed to.
class FollowThePath : public Behaviour {
public:
    // A token that walks at this many world units per second.
    explicit FollowThePath(float moveSpeed = 1) : moveSpeed(moveSpeed) {}

    // The path, first to last; every waypoint lies in the plane z = 0.
    std::vector<Vec3> waypoints;
    // The waypoint the token heads for; the number of waypoints once it is past the last one.
    int waypointIndex = 0;
    // The token walks only while this is true.
    bool moveAllowed = false;
    // Whether the token walks in its own update. A race walks its tokens itself, just before it
    // checks them, so that it stops a token in the very frame it reaches its waypoint.
    bool walksOnItsOwn = true;

    // Puts the token on the waypoint it heads for.
    void Start() override;
    // Walks, unless a race walks the token.
    void Update() override;
    // One frame's walk of this many seconds toward the waypoint, while moveAllowed; arriving
    // on it makes the next one the target.
    void Walk(float seconds);

private:
    float moveSpeed;
};
