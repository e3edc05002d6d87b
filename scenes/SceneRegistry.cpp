#include "scenes/SceneRegistry.h"

#include "platform/engine/Engine.h"
#include "scenes/EngineDemoScene.h"

bool RegisterScenes(Engine& engine, const LaunchOptions& launch, std::string* error) {
    (void)launch;
    (void)error;
    engine.RegisterScene(EngineDemoScene::sceneName, EngineDemoScene::Build);
    return true;
}

std::string DefaultScene() {
    return EngineDemoScene::sceneName;
}
