#pragma once

struct SceneData;
class Scene;

// The board scene's interface: the pause button and the results panel with its rank slots.
class BoardScenePanels {
public:
    // Add the "pause" and "gameover" objects to a scene.
    static void Build(Scene& scene, const SceneData& data);
};
