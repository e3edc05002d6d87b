#pragma once

#include <memory>
#include <string>

#include "pack/BoardLayoutFile.h"
#include "pack/GameDataFile.h"
#include "pack/SoundCatalogueFile.h"

class AudioManager;
class Assets;
class GameManger;
class Scene;

// The designer's data every scene with managers reads: board, characters and pictures, sounds.
struct SceneData {
    // The board layout file.
    BoardLayout board;
    // The game data file.
    GameData game;
    // The sound catalogue file.
    SoundCatalogueData sounds;
};

// Creates the match manager and the audio manager of a scene, configured from the data files,
// so that every scene that holds them configures them alike.
class ManagerObjects {
public:
    // Read the three data files of the pack; nothing, with the reason, when one is unusable.
    static std::shared_ptr<const SceneData> Load(const std::string& assetsRoot, std::string* error);
    // Add the two manager objects ("GameManger", "AudioManager") to a scene. A copy that finds
    // a live manager from an earlier scene removes itself, as the single-instance rule says.
    static void Create(Scene& scene, const SceneData& data);
    // Add the audio manager alone, for a scene that plays sounds but no match.
    static void CreateAudioManager(Scene& scene, const SoundCatalogueData& sounds);
    // Fill the match manager's scene data: faces, badges, portraits, blank, effects, debug,
    // volumes (the dice take SixMax from the same data).
    static void ConfigureGameManger(GameManger& manager, Assets& assets, const GameData& data);
    // Fill the audio manager's sound sets from the catalogue.
    static void ConfigureAudioManager(AudioManager& manager, const SoundCatalogueData& sounds);
    // Pixels per world unit that show a square picture of this many pixels at a world size.
    static float Density(float pixels, float worldSize) { return pixels / worldSize; }
};
