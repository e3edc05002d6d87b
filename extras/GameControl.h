#pragma once

#include "platform/engine/Behaviour.h"
#include "platform/engine/Handle.h"

class FollowThePath;
class Object;

// The two-player race: lets the token of the player whose turn it is walk the thrown number
// of waypoints, stops it there, passes the turn and declares the winner. One per scene; its
// state is shared by every copy and reset when a race starts.
class GameControl : public Behaviour {
public:
    // The last throw, 1 to 6 (0 before the first).
    static inline int diceSideThrown = 0;
    // Waypoint from which player 1's current move counts.
    static inline int player1StartWaypoint = 0;
    // Waypoint from which player 2's current move counts.
    static inline int player2StartWaypoint = 0;
    // Set when a player has won.
    static inline bool gameOver = false;

    // Let player 1's (1) or player 2's (2) token walk diceSideThrown waypoints; any other
    // value does nothing. Set diceSideThrown first.
    static void MovePlayer(int playerToMove);
    // The token of player 1 or 2 in the running race, or nullptr.
    static FollowThePath* Token(int player);
    // Whether either token of the running race is walking.
    static bool AnyTokenWalking();
    // The player whose turn the indicators show: 1 or 2, or 0 when neither shows.
    static int PlayerToMove();

    // Finds the race's texts and tokens, starts a fresh race with player 1 to move.
    void Start() override;
    // Walks both tokens, then stops a token whose throw is used up and declares a winner.
    void Update() override;

private:
    // Stop a token that has walked its throw: the other player moves next.
    static void StopWhenThrowUsed(int player, FollowThePath& token, int& startWaypoint,
                                  Object& ownText, Object& otherText);

    static inline Handle<Object> whoWinsTextShadow;
    static inline Handle<Object> player1MoveText;
    static inline Handle<Object> player2MoveText;
    static inline Handle<Object> player1;
    static inline Handle<Object> player2;
};
