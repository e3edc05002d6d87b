/*
 * Turns sound catalogue text into sets of sounds and refuses a catalogue that lacks a sound the
 * game needs. The conversion is nested: the catalogue reads its sets, a set reads its sounds, and
 * each level checks its own rules. A set passes CheckSet before it is stored, and the "general"
 * set must be there once the sets are read.
 */
#include "pack/SoundCatalogueFile.h"

#include <cmath>
#include <map>

#include "pack/DataFile.h"

using Json = DataFile::Json;

void from_json(const Json& j, SoundEntryData& sound);

namespace {

// The sounds the game asks for by key must exist, music looping and effects not.
void CheckSet(const SoundSetData& set, const Json& j) {
    // The key alone picks the rules: "general" needs the shared effects and the music, any other
    // set needs the voice lines. Sounds beyond these are accepted.
    const bool shared = set.key == SharedSoundSet;
    for (const std::string& key : shared ? SharedEffectKeys : VoiceLineKeys) {
        const SoundEntryData* s = set.FindSound(key);
        if (!s)
            DataFile::Refuse(
                j, "set " + DataFile::Quoted(set.key) + " has no sound " + DataFile::Quoted(key));
        // A looping voice line is already refused while its set is read, so in practice this
        // catches the shared effects.
        if (s->loop)
            DataFile::Refuse(j, "sound " + DataFile::Quoted(key) + " must not loop");
    }
    if (!shared)
        return;
    for (const std::string& key : SharedMusicKeys) {
        const SoundEntryData* s = set.FindSound(key);
        // Missing music and music not marked as looping share one message.
        if (!s || !s->loop)
            DataFile::Refuse(j, "set \"general\" needs the looping music " + DataFile::Quoted(key));
    }
}

}  // namespace

void from_json(const Json& j, SoundEntryData& sound) {
    sound.key = DataFile::Text(j, "key");
    const Json& recordings = DataFile::List(j, "recordings", true);
    for (const Json& recording : recordings)
        sound.recordings.push_back(DataFile::AssetPath(recording));
    if (const auto seconds = j.find("seconds"); seconds != j.end()) {
        // Lengths pair with recordings by position, so the recordings are read first. Three
        // recordings with two lengths are refused, while leaving "seconds" out keeps the list
        // empty.
        if (!seconds->is_array() || seconds->size() != sound.recordings.size())
            DataFile::Refuse(*seconds, "must give one length for each recording");
        for (const Json& length : *seconds) {
            // Written as !(x > 0) so that NaN fails too. The cast catches a number that fits a
            // double but not a float, such as 1e39, which would be stored as infinity.
            if (!length.is_number() || !(length.get<double>() > 0) ||
                !std::isfinite(static_cast<float>(length.get<double>())))
                DataFile::Refuse(length, "must be a length in seconds above 0");
            sound.seconds.push_back(length.get<float>());
        }
    }
    if (j.contains("loop"))
        sound.loop = DataFile::Flag(j, "loop");
}

void from_json(const Json& j, SoundSetData& set) {
    set.key = DataFile::Text(j, "key");
    const Json& sounds = DataFile::List(j, "sounds", true);
    std::map<std::string, std::size_t> keys;
    for (std::size_t i = 0; i < sounds.size(); ++i) {
        SoundEntryData sound = sounds[i].get<SoundEntryData>();
        // emplace leaves an existing entry alone, so on a duplicate it->second is the first
        // sound's index. With the same key at 2 and 5, the error is put on sounds[5] and names
        // sounds[2].
        if (auto [it, fresh] = keys.emplace(sound.key, i); !fresh)
            DataFile::Refuse(sounds[i]["key"], "duplicate sound " + DataFile::Quoted(sound.key) +
                                                   " (also sounds[" + std::to_string(it->second) +
                                                   "])");
        if (sound.loop && set.key != SharedSoundSet)
            DataFile::Refuse(sounds[i]["loop"], "only music of the \"general\" set may loop");
        set.sounds.push_back(std::move(sound));
    }
}

void from_json(const Json& j, SoundCatalogueData& data) {
    const Json& sets = DataFile::List(j, "sets", true);
    std::map<std::string, std::size_t> keys;
    for (std::size_t i = 0; i < sets.size(); ++i) {
        SoundSetData set = sets[i].get<SoundSetData>();
        if (auto [it, fresh] = keys.emplace(set.key, i); !fresh)
            DataFile::Refuse(sets[i]["key"], "duplicate set " + DataFile::Quoted(set.key) +
                                                 " (also sets[" + std::to_string(it->second) +
                                                 "])");
        // Must run before the move below, which empties the set.
        CheckSet(set, sets[i]);
        data.sets.push_back(std::move(set));
    }
    if (!data.FindSet(SharedSoundSet))
        DataFile::Refuse(sets, "has no \"general\" set");
}

// Compares case exactly, so "Kill" and "kill" are different sounds. The pointer leads into the
// sounds vector and holds only until that vector changes or goes.
const SoundEntryData* SoundSetData::FindSound(const std::string& soundKey) const {
    for (const SoundEntryData& s : sounds)
        if (s.key == soundKey)
            return &s;
    return nullptr;
}

// The pointer leads into the sets vector, with the same limit on its life as in FindSound.
const SoundSetData* SoundCatalogueData::FindSet(const std::string& setKey) const {
    for (const SoundSetData& s : sets)
        if (s.key == setKey)
            return &s;
    return nullptr;
}

std::optional<SoundCatalogueData> ParseSoundCatalogue(const std::string& text,
                                                      const std::string& fileNameForMessages,
                                                      std::string& error) {
    return DataFile::Parse<SoundCatalogueData>(text, fileNameForMessages, error);
}

std::optional<SoundCatalogueData> LoadSoundCatalogue(const std::string& path, std::string& error) {
    return DataFile::Load<SoundCatalogueData>(path, error);
}
