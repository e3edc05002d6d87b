#pragma once

#include <string>

// The progress of a scene load started in the background. It reads as done only after the
// new scene's objects have run their start steps.
class SceneLoad {
public:
    explicit SceneLoad(std::string sceneName) : sceneName(std::move(sceneName)) {}

    // The scene being loaded.
    const std::string& SceneName() const { return sceneName; }
    // Whether the new scene is in place and started.
    bool IsDone() const { return done; }

private:
    friend class Engine;
    std::string sceneName;
    bool done = false;
};
