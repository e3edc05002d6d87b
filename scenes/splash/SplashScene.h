#pragma once

#include <memory>

#include "pack/AdsSettingsFile.h"

class Scene;
struct SceneData;

// The first scene of the game: the sponsor splash with its skip button, the match and audio
// managers, the sponsor catalogue client, the advert placeholder and the advertising layer.
class SplashScene {
public:
    static constexpr const char* sceneName = "Splash";

    // Fill a fresh scene with the splash's objects.
    static void Build(Scene& scene, const std::shared_ptr<const SceneData>& data,
                      const AdsSettings& ads);
};
