#pragma once

class Engine;

// "See results": the rest of the match played at once, through the engine's own fixed steps
// run one after another before the next frame is drawn, with the effects silent. The steps
// are exactly those the match would have had while watched, so the dice, the moves and the
// ranks come out the same; only nothing of it is seen or heard.
namespace BoardSceneSkipAhead {

// Longest stretch of play run at once, in steps (an hour of game time at 60 steps a second).
constexpr int stepLimit = 60 * 60 * 60;

// Play the match to its end at the close of the current frame; false when no match is on.
bool PlayToTheEnd(Engine& engine);

}  // namespace BoardSceneSkipAhead
