#pragma once

#include <string>
#include <utility>
#include <vector>

#include "platform/engine/Math.h"

class Assets;
class Object;
class Scene;
struct SceneData;

// The "How to play" page: one picture and one line for each rule a new player needs, opened
// from the main menu and from the pause panel.
//
// Object names: "HowToPlay" the page (hidden until opened), "HowToPlayClose" and "HowToPlayDone"
// close it, "HowToPlay-1".."-6" its rows; "HowToPlayButton" (in the main menu) and
// "PauseHowToPlay" (on the pause panel) open it.
namespace HowToPlay {

// Build the page, hidden, at the front of the scene.
Object* AddPage(Scene& scene, const SceneData& data);
// The round "?" control that opens the page, named so, at a place inside its parent.
Object* AddButton(Scene& scene, Assets& assets, const SceneData& data, const std::string& name,
                  Object* parent, Vec2 at);
// Show the page of the active scene.
void Open(Scene& scene);

// The line that explains the six guarantee for a die that allows this many rolls in a row:
// its source text and the values of its places.
struct SixRule {
    std::string source;
    std::vector<std::pair<std::string, std::string>> places;
};
SixRule SixRuleLine(int sixMax);

}  // namespace HowToPlay
