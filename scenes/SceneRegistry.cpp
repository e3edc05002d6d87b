#include "scenes/SceneRegistry.h"

#include <map>
#include <utility>

#include "match/PlayerSettings.h"
#include "match/online/OnlineRoom.h"
#include "platform/engine/Assets.h"
#include "platform/engine/Engine.h"
#include "platform/engine/render/TextPainter.h"
#include "platform/engine/storage/DataFolder.h"
#include "platform/text/Translator.h"
#include "scenes/board/BoardScene.h"
#include "scenes/demo/EngineDemoScene.h"
#include "scenes/menu/MainMenuScene.h"
#include "scenes/race/RaceScene.h"
#include "scenes/room/RoomScene.h"
#include "scenes/splash/SplashScene.h"

bool RegisterScenes(Engine& engine, const LaunchOptions& launch, std::string* error) {
    engine.RegisterScene(EngineDemoScene::sceneName, EngineDemoScene::Build);

    // Every text a scene shows is in the player's language.
    PlayerSettings::StartLanguage(engine.GetSettings(), engine.GetAssets().Root() + "/locale");
    std::shared_ptr<const SceneData> data =
        launch.data ? launch.data : ManagerObjects::Load(engine.GetAssets().Root(), error);
    if (!data) {
        return false;
    }
    std::vector<std::string> characters;
    for (const CharacterData& character : data->game.characters) {
        characters.push_back(character.key);
    }
    OnlineRoom::Of(engine).characters = characters;
    std::optional<std::vector<SeatChoice>> seats =
        BoardSceneSeats::Parse(launch.seats, characters, error);
    if (!seats) {
        return false;
    }
    if (!launch.report.empty()) {
        // Only a regular file is replaced: never a device, a pipe, a link or a folder.
        if (!DataFolder::CanReplace(launch.report, error)) {
            *error = "--report: " + *error;
            return false;
        }
        DataFolder::RemoveLeftovers(launch.report);
    }
    // Every scene with managers loads the whole catalogue of sounds.
    // It times them, so that no sound file is read to know its length.
    std::vector<std::string> sounds;
    std::map<std::string, float> lengths;
    for (const SoundSetData& set : data->sounds.sets) {
        for (const SoundEntryData& entry : set.sounds) {
            sounds.insert(sounds.end(), entry.recordings.begin(), entry.recordings.end());
            for (std::size_t i = 0; i < entry.seconds.size(); ++i) {
                lengths[entry.recordings[i]] = entry.seconds[i];
            }
        }
    }
    engine.GetAssets().SetClipLengths(std::move(lengths));
    engine.RegisterScene(
        MainMenuScene::sceneName, [data](Scene& scene) { MainMenuScene::Build(scene, data); }, {},
        sounds);
    // In a browser's first visit the menu's pictures stream in behind the splash, and the
    // faces of the scripts the interface font lacks behind them: the menu shows once its
    // pictures are in, and the faces too when its language needs them.
    engine.WaitForPack(MainMenuScene::sceneName, "menu");
    if (TextPainter::ScriptOf(Translator::Text("Start")) != TextPainter::Script::Latin) {
        engine.WaitForPack(MainMenuScene::sceneName, "faces");
    }
    std::optional<AdsSettings> ads =
        AdsSettings::Load(engine.GetAssets().Root() + "/data/ads.json", *error);
    if (!ads) {
        return false;
    }
    engine.RegisterScene(
        RoomScene::sceneName, [data](Scene& scene) { RoomScene::Build(scene, data); }, {}, sounds);
    engine.RegisterScene(
        SplashScene::sceneName,
        [data, ads = *ads](Scene& scene) { SplashScene::Build(scene, data, ads); }, {}, sounds);
    if (launch.resume && !launch.seats.empty()) {
        *error = "--resume plays the seats of the saved match; leave out --seats";
        return false;
    }
    if (launch.resume && launch.rules) {
        *error = "--resume plays by the saved match's rules; leave out --rules";
        return false;
    }
    BoardSceneOptions board{*seats, launch.report, launch.resume, launch.keepMatch,
                            launch.rules.value_or(rules::HouseRules{})};
    engine.RegisterScene(
        BoardScene::sceneName,
        [data, board](Scene& scene) { BoardScene::Build(scene, data, board); },
        BoardScene::Pictures(*data), sounds);
    // A match starts once its pictures and sounds are in (a browser's first visit streams
    // them).
    engine.WaitForPack(BoardScene::sceneName);

    std::string why;
    auto layout = LoadRaceLayout(engine.GetAssets().Root() + "/data/race.json", why);
    if (!layout) {
        *error = why;
        return false;
    }
    auto race = std::make_shared<const RaceLayout>(std::move(*layout));
    engine.RegisterScene(RaceScene::sceneName,
                         [data, race](Scene& scene) { RaceScene::Build(scene, data, race); });
    engine.WaitForPack(RaceScene::sceneName);
    return true;
}

std::string DefaultScene() {
    return SplashScene::sceneName;
}
