/*
 * Moves its object in straight lines from waypoint to waypoint, with waypointIndex as the only
 * record of progress. Start places the object, and Walk advances the index on each arrival until
 * it equals the path's length, after which Walk does nothing. Walk is called by Update or by an
 * outside driver; the driver must clear walksOnItsOwn, or each frame would be walked twice.
 */
#include "extras/FollowThePath.h"

#include <cmath>
#include <string>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Object.h"

namespace {

// Closer than this squared distance counts as standing on the waypoint.
constexpr float arrivedSquared = 9.9999994e-11f;

}  // namespace

void FollowThePath::Start() {
    if (waypointIndex < 0 || waypointIndex >= static_cast<int>(waypoints.size())) {
        Log::Error("FollowThePath: " + Owner()->name + " has no waypoint " +
                   std::to_string(waypointIndex) + " to start on (" +
                   std::to_string(waypoints.size()) + " waypoints)");
        return;
    }
    Owner()->SetPosition(waypoints[static_cast<std::size_t>(waypointIndex)]);
}

void FollowThePath::Update() {
    if (walksOnItsOwn) {
        Walk(GetEngine().GetTime().deltaTime);
    }
}

void FollowThePath::Walk(float seconds) {
    if (!moveAllowed || waypointIndex < 0 || waypointIndex >= static_cast<int>(waypoints.size())) {
        return;
    }
    const Vec3 target = waypoints[static_cast<std::size_t>(waypointIndex)];
    const Vec3 from = Owner()->Position();
    const float dx = target.x - from.x;
    const float dy = target.y - from.y;
    const float distance = std::sqrt(dx * dx + dy * dy);
    const float step = moveSpeed * seconds;
    Vec3 to{target.x, target.y, 0};
    // A step that covers the remaining distance lands on the target and the surplus is dropped:
    // with 0.3 left and a step of 0.5, the token moves 0.3. The second test avoids dividing by
    // zero.
    if (distance > step && distance > 0) {
        to = {from.x + dx / distance * step, from.y + dy / distance * step, 0};
    }
    // The z difference counts too, and to.z is 0, so arrival depends on waypoints lying in that
    // plane.
    const Vec3 left{target.x - to.x, target.y - to.y, target.z - to.z};
    if (left.SqrMagnitude() < arrivedSquared) {
        // Close enough counts as arrived; the token then stands exactly on the waypoint.
        to = target;
        ++waypointIndex;
    }
    Owner()->SetPosition(to);
}
