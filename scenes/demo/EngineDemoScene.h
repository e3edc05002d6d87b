#pragma once

#include <vector>

#include "platform/engine/Behaviour.h"

class Object;
class Scene;
class TextLabel;

// The engine's own scene, shown until the game's scenes exist: a title, a label shaped for
// right-to-left reading, a button that counts its taps (kept in the settings from run to
// run), and a few gently moving sprites.
class EngineDemoScene : public Behaviour {
public:
    // The scene's registered name.
    static constexpr const char* sceneName = "EngineDemo";
    // Settings key of the taps counted in earlier runs.
    static constexpr const char* tapsKey = "DemoTaps";

    // Fill a fresh scene with the demo's objects.
    static void Build(Scene& scene);

    // Take up the count of earlier runs and start the sprites' tweens.
    void Start() override;
    // Count a tap on the button, show it and log it.
    void OnButtonTapped();
    // Taps counted so far, in this run and earlier ones.
    int Taps() const { return taps; }

private:
    TextLabel* buttonLabel = nullptr;
    std::vector<Object*> bobbing;
    Object* pulsing = nullptr;
    int taps = 0;
};
