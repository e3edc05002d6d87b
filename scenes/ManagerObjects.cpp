/*
 * Loads the data files that scenes with managers share, and sets up those managers from them. Load
 * reads and cross-checks the files and returns one shared SceneData, or null with a reason. Create
 * then adds the audio manager, the tap feedback and the match manager to a scene, and the
 * Configure methods copy catalogue values and loaded sprites into them.
 */
#include "scenes/ManagerObjects.h"

#include "audio/AudioManager.h"
#include "match/GameManger.h"
#include "platform/engine/Assets.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Scene.h"
#include "scenes/TapFeedback.h"

std::shared_ptr<const SceneData> ManagerObjects::Load(const std::string& assetsRoot,
                                                      std::string* error) {
    std::string why;
    auto data = std::make_shared<SceneData>();
    // Each file is read only if the one before it loaded, so `why` keeps the reason of the first
    // failure and the single test of `sounds` below covers all three.
    auto board = LoadBoardLayout(assetsRoot + "/data/board.json", why);
    auto game = board ? LoadGameData(assetsRoot + "/data/game.json", why) : std::nullopt;
    auto sounds = game ? LoadSoundCatalogue(assetsRoot + "/data/sounds.json", why) : std::nullopt;
    if (!sounds) {
        if (error) {
            *error = why;
        }
        return nullptr;
    }
    std::vector<std::string> setKeys;
    for (const SoundSetData& set : sounds->sets) {
        setKeys.push_back(set.key);
    }
    // This check needs both files: the characters' voices come from the game data and the set keys
    // from the sound catalogue. It must run before the data is moved out below.
    if (!CheckCharacterVoices(*game, setKeys, "game.json", why)) {
        if (error) {
            *error = why;
        }
        return nullptr;
    }
    data->board = std::move(*board);
    data->game = std::move(*game);
    data->sounds = std::move(*sounds);
    return data;
}

namespace {

ParticleEffect Effect(Assets& assets, const std::string& picture, Color colour, int count,
                      float size, float speed) {
    ParticleEffect effect;
    effect.sprite = assets.LoadSprite(picture, 64);
    effect.count = count;
    effect.startSize = size;
    // Speeds range from half the given value up to it: 0.8 gives 0.4 to 0.8.
    effect.minSpeed = speed * 0.5f;
    effect.maxSpeed = speed;
    effect.startColor = colour;
    // The same colour with zero alpha, so particles fade out without changing hue.
    effect.endColor = {colour.r, colour.g, colour.b, 0};
    return effect;
}

}  // namespace

void ManagerObjects::ConfigureGameManger(GameManger& manager, Assets& assets,
                                         const GameData& data) {
    // Stops at the shorter of the two lists: surplus pictures are ignored, and sides without a
    // picture keep what they had.
    for (std::size_t k = 0; k < manager.diceSides.size() && k < data.diceFaces.size(); ++k) {
        manager.diceSides[k] = assets.LoadSprite(data.diceFaces[k], 128);
    }
    // Emptied first, so that configuring the same manager again does not double the list.
    manager.ranksIcons.clear();
    for (const std::string& badge : data.rankBadges) {
        manager.ranksIcons.push_back(assets.LoadSprite(badge, 128));
    }
    manager.allCharacters.clear();
    manager.allCharactersNames.clear();
    // Both lists grow together, so one index gives a character's portrait and name picture alike.
    for (const CharacterData& character : data.characters) {
        // A portrait's sprite name is its character key.
        manager.allCharacters.push_back(assets.LoadSprite(character.portrait, 256));
        manager.allCharactersNames.push_back(assets.LoadSprite(character.namePicture, 256));
    }
    manager.blank = assets.LoadSprite(data.blank, 256);
    manager.isDebuging = data.isDebuging;
    manager.volume = data.volume;
    manager.music = data.music;
    manager.RedMoveEffect =
        Effect(assets, data.hopParticle, Color::Rgb(230, 80, 70), 6, 0.18f, 0.8f);
    manager.GreenMoveEffect =
        Effect(assets, data.hopParticle, Color::Rgb(70, 180, 90), 6, 0.18f, 0.8f);
    manager.BlueMoveEffect =
        Effect(assets, data.hopParticle, Color::Rgb(70, 140, 230), 6, 0.18f, 0.8f);
    manager.YellowMoveEffect =
        Effect(assets, data.hopParticle, Color::Rgb(240, 200, 60), 6, 0.18f, 0.8f);
    manager.killEffect = Effect(assets, data.captureParticle, Color::White(), 16, 0.3f, 2.0f);
    manager.winEffect = Effect(assets, data.finishParticle, Color::White(), 24, 0.35f, 2.5f);
}

void ManagerObjects::ConfigureAudioManager(AudioManager& manager,
                                           const SoundCatalogueData& sounds) {
    manager.FillFromCatalogue(sounds);
}

void ManagerObjects::CreateAudioManager(Scene& scene, const SoundCatalogueData& sounds) {
    // A live manager from an earlier scene wins; its copy here goes without loading sounds.
    bool audioLive = static_cast<bool>(AudioManager::instance);
    auto* audio = scene.CreateObject("AudioManager")->AddComponent<AudioManager>();
    // The flag was read before the component was added, so it tells of an earlier manager and not
    // of this one.
    if (!audioLive) {
        ConfigureAudioManager(*audio, sounds);
    }
    // Every scene with sound answers a press on any control.
    scene.CreateObject("TapFeedback")->AddComponent<TapFeedback>();
}

void ManagerObjects::Create(Scene& scene, const SceneData& data) {
    Assets& assets = scene.GetEngine().GetAssets();
    CreateAudioManager(scene, data.sounds);
    auto* manager = scene.CreateObject("GameManger")->AddComponent<GameManger>();
    // Unlike the audio manager, this one is filled whether or not another is already live.
    ConfigureGameManger(*manager, assets, data.game);
}
