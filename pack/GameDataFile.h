#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

// A playable character: its key and its two pictures.
struct CharacterData {
    // The character key, e.g. "tovrine": names its voice set and its display name.
    std::string key;
    // Portrait picture, relative to the assets folder.
    std::string portrait;
    // Picture of the lettered display name.
    std::string namePicture;
};

// A board of the board carousel.
struct BoardChoiceData {
    // Short name, e.g. "classic".
    std::string name;
    // The full board picture.
    std::string picture;
    // The small picture for the menu's board widget.
    std::string thumbnail;
};

// The values a designer tunes and the pictures the scenes use, from the game data file.
// Every path is relative to the assets folder.
struct GameData {
    // The characters in display order.
    std::vector<CharacterData> characters;
    // The empty seat portrait.
    std::string blank;
    // Frame picture of each menu seat, in seat order Red, Green, Blue, Yellow.
    std::vector<std::string> seatFrames;
    // Length of the six guarantee of every die.
    int SixMax = 3;
    // Debug dice: number keys choose the roll.
    bool isDebuging = false;
    // Initial effects volume, 0 to 1.
    float volume = 1.0f;
    // Initial music volume, 0 to 1.
    float music = 0.5f;
    // The boards in carousel order.
    std::vector<BoardChoiceData> boards;
    // Dice faces: entry k shows face k+1.
    std::vector<std::string> diceFaces;
    // Rank badges: entry k for the seat that finishes (k+1)-th.
    std::vector<std::string> rankBadges;
    // Pawn picture per seat, in seat order Red, Green, Blue, Yellow.
    std::vector<std::string> pawns;
    // The ordinary pawn marker.
    std::string highlight;
    // The marker of a move that finishes or enters the home column.
    std::string uniqueHighlight;
    // Shown beside the seat whose turn it is.
    std::string turnIndicator;
    // Particle sprites of the hop, capture and finish effects.
    std::string hopParticle;
    std::string captureParticle;
    std::string finishParticle;
    // The interface kit by name ("button", "panel", "icon_pause", ...).
    std::map<std::string, std::string> ui;
    // House adverts.
    std::string fullscreenAdvert;
    std::string bannerAdvert;
    // Fonts with Latin and Arabic letters.
    std::string uiFont;
    std::string uiBoldFont;
    // The game's web page, opened by the main menu's link control (http or https).
    std::string webPage;

    // The character with this key, or nullptr.
    const CharacterData* FindCharacter(const std::string& key) const;
    // Every path the file names, for checking that the pack is complete.
    std::vector<std::string> AllPaths() const;
};

// The interface kit entries the scenes ask for.
extern const std::vector<std::string> GameDataUiKeys;

// Read and check a game data file; on failure returns nullopt and sets error to
// "<file name>: <entry>: <problem>".
std::optional<GameData> LoadGameData(const std::string& path, std::string& error);

// Check game data text; fileNameForMessages starts every error message.
std::optional<GameData> ParseGameData(const std::string& text,
                                      const std::string& fileNameForMessages, std::string& error);

// Whether every character has a voice set among voiceSetKeys; otherwise error names the
// first character without one.
bool CheckCharacterVoices(const GameData& data, const std::vector<std::string>& voiceSetKeys,
                          const std::string& fileNameForMessages, std::string& error);
