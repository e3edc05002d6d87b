// Game data files of any content: a clear error naming the file, or data with the characters,
// boards and settings the menus need, inside their ranges.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz/FuzzCheck.h"
#include "pack/GameDataFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto game = ParseDataFile(data, size, "game.json", ParseGameData);
    if (!game) {
        return 0;
    }
    Require(game->characters.size() >= 5, "characters");
    Require(!game->boards.empty(), "boards");
    Require(game->SixMax >= 1 && game->SixMax <= 1000, "SixMax");
    Require(game->volume >= 0 && game->volume <= 1 && game->music >= 0 && game->music <= 1,
            "volumes");
    for (const std::string& path : game->AllPaths()) {
        Require(path.empty() || path.front() != '/', "a path outside the assets: " + path);
    }
    std::vector<std::string> voices;
    std::string error;
    CheckCharacterVoices(*game, voices, "game.json", error);
    Require(error.starts_with("game.json: "), "voice check error: " + error);
    return 0;
}
