#pragma once

class EndMenu;
struct SceneData;
class Scene;

// The board scene's interface: the pause button, the pause panel with the sound sliders and
// the board chosen, and the results panel with its rank slots; every button goes through the
// in-match menu.
class BoardScenePanels {
public:
    // Add the "pause" and "gameover" objects and the pause panel to a scene, and fill the
    // in-match menu's sliders and board objects.
    static void Build(Scene& scene, const SceneData& data, EndMenu& menu);
};
