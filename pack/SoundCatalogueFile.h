#pragma once

#include <optional>
#include <string>
#include <vector>

// One sound of a set as the catalogue file gives it.
struct SoundEntryData {
    // The sound key, e.g. "Six" or "kill" (case matters).
    std::string key;
    // Interchangeable recordings, paths relative to the assets folder.
    std::vector<std::string> recordings;
    // Music: plays looping on the music channel (only in the "general" set).
    bool loop = false;
    // Each recording's length in seconds, as the pack tools measured it (empty: not timed,
    // the game measures them as they load).
    std::vector<float> seconds;
};

// One set of sounds: a character's voice lines, or the shared "general" set.
struct SoundSetData {
    // A character key, or "general".
    std::string key;
    // The sounds in file order.
    std::vector<SoundEntryData> sounds;

    // The sound with this key, or nullptr.
    const SoundEntryData* FindSound(const std::string& soundKey) const;
};

// The sound catalogue file: every set in file order.
struct SoundCatalogueData {
    // The sets in file order; searched in this order.
    std::vector<SoundSetData> sets;

    // The set with this key, or nullptr.
    const SoundSetData* FindSet(const std::string& setKey) const;
};

// Key of the shared set.
inline const std::string SharedSoundSet = "general";
// The lines every character's voice set must have.
inline const std::vector<std::string> VoiceLineKeys = {"Six",  "Out", "Home", "Kill",
                                                       "Safe", "Haj", "Win",  "Turn"};
// The effects the shared set must have.
inline const std::vector<std::string> SharedEffectKeys = {
    "Roll", "PieceAlive", "PieceMove", "kill", "Return", "Haj", "Turn"};
// The music the shared set must have, marked as looping.
inline const std::vector<std::string> SharedMusicKeys = {"BackGround", "GameMusic"};

// Read and check a sound catalogue file; on failure returns nullopt and sets error to
// "<file name>: <entry>: <problem>".
std::optional<SoundCatalogueData> LoadSoundCatalogue(const std::string& path, std::string& error);

// Check sound catalogue text; fileNameForMessages starts every error message.
std::optional<SoundCatalogueData> ParseSoundCatalogue(const std::string& text,
                                                      const std::string& fileNameForMessages,
                                                      std::string& error);
