#include "scenes/SceneRegistry.h"

#include <filesystem>

#include "platform/engine/Assets.h"
#include "platform/engine/Engine.h"
#include "scenes/board/BoardScene.h"
#include "scenes/demo/EngineDemoScene.h"

bool RegisterScenes(Engine& engine, const LaunchOptions& launch, std::string* error) {
    engine.RegisterScene(EngineDemoScene::sceneName, EngineDemoScene::Build);

    std::shared_ptr<const SceneData> data = ManagerObjects::Load(engine.GetAssets().Root(), error);
    if (!data) {
        return false;
    }
    std::vector<std::string> characters;
    for (const CharacterData& character : data->game.characters) {
        characters.push_back(character.key);
    }
    std::optional<std::vector<SeatChoice>> seats =
        BoardSceneSeats::Parse(launch.seats, characters, error);
    if (!seats) {
        return false;
    }
    if (!launch.report.empty()) {
        std::filesystem::path folder = std::filesystem::path(launch.report).parent_path();
        std::error_code ignored;
        if (!folder.empty() && !std::filesystem::is_directory(folder, ignored)) {
            *error = "--report: the folder " + folder.string() + " does not exist";
            return false;
        }
    }
    BoardSceneOptions board{*seats, launch.report};
    engine.RegisterScene(BoardScene::sceneName,
                         [data, board](Scene& scene) { BoardScene::Build(scene, data, board); });
    return true;
}

std::string DefaultScene() {
    return EngineDemoScene::sceneName;
}
