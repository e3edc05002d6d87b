#include "pack/SoundCatalogueFile.h"

#include <cmath>
#include <map>

#include "pack/JsonFileReader.h"

using Json = JsonFileReader::Json;

static bool ReadSound(const Json& j, const std::string& where, SoundEntryData& sound,
                      const JsonFileReader& r) {
    if (!r.CheckObject(j, where) || !r.ReadText(j, where, "key", sound.key))
        return false;
    const Json* recordings = r.NeedNonEmptyList(j, where, "recordings");
    if (!recordings)
        return false;
    sound.recordings.resize(recordings->size());
    for (std::size_t i = 0; i < recordings->size(); ++i)
        if (!r.CheckAssetPath((*recordings)[i], r.Item(r.Member(where, "recordings"), i),
                              sound.recordings[i]))
            return false;
    if (auto seconds = j.find("seconds"); seconds != j.end()) {
        const std::string at = r.Member(where, "seconds");
        if (!seconds->is_array() || seconds->size() != sound.recordings.size())
            return r.Fail(at, "must give one length for each recording");
        for (std::size_t i = 0; i < seconds->size(); ++i) {
            const Json& length = (*seconds)[i];
            if (!length.is_number() || !(length.get<double>() > 0) ||
                !std::isfinite(static_cast<float>(length.get<double>())))
                return r.Fail(r.Item(at, i), "must be a length in seconds above 0");
            sound.seconds.push_back(static_cast<float>(length.get<double>()));
        }
    }
    auto loop = j.find("loop");
    if (loop != j.end()) {
        if (!loop->is_boolean())
            return r.Fail(r.Member(where, "loop"), "must be true or false");
        sound.loop = loop->get<bool>();
    }
    return true;
}

static bool ReadSet(const Json& j, const std::string& where, SoundSetData& set,
                    const JsonFileReader& r) {
    if (!r.CheckObject(j, where) || !r.ReadText(j, where, "key", set.key))
        return false;
    const Json* sounds = r.NeedNonEmptyList(j, where, "sounds");
    if (!sounds)
        return false;
    std::map<std::string, std::size_t> keys;
    for (std::size_t i = 0; i < sounds->size(); ++i) {
        SoundEntryData sound;
        std::string at = r.Item(r.Member(where, "sounds"), i);
        if (!ReadSound((*sounds)[i], at, sound, r))
            return false;
        auto [it, fresh] = keys.emplace(sound.key, i);
        if (!fresh)
            return r.Fail(at + ".key", "duplicate sound " + r.Quoted(sound.key) + " (also sounds[" +
                                           std::to_string(it->second) + "])");
        if (sound.loop && set.key != SharedSoundSet)
            return r.Fail(at + ".loop", "only music of the \"general\" set may loop");
        set.sounds.push_back(std::move(sound));
    }
    return true;
}

// The sounds the game asks for by key must exist, music looping and effects not.
static bool CheckSet(const SoundSetData& set, const std::string& where, const JsonFileReader& r) {
    bool shared = set.key == SharedSoundSet;
    for (const std::string& key : shared ? SharedEffectKeys : VoiceLineKeys) {
        const SoundEntryData* s = set.FindSound(key);
        if (!s)
            return r.Fail(where, "set " + r.Quoted(set.key) + " has no sound " + r.Quoted(key));
        if (s->loop)
            return r.Fail(where, "sound " + r.Quoted(key) + " must not loop");
    }
    if (!shared)
        return true;
    for (const std::string& key : SharedMusicKeys) {
        const SoundEntryData* s = set.FindSound(key);
        if (!s || !s->loop)
            return r.Fail(where, "set \"general\" needs the looping music " + r.Quoted(key));
    }
    return true;
}

const SoundEntryData* SoundSetData::FindSound(const std::string& soundKey) const {
    for (const SoundEntryData& s : sounds)
        if (s.key == soundKey)
            return &s;
    return nullptr;
}

const SoundSetData* SoundCatalogueData::FindSet(const std::string& setKey) const {
    for (const SoundSetData& s : sets)
        if (s.key == setKey)
            return &s;
    return nullptr;
}

std::optional<SoundCatalogueData> ParseSoundCatalogue(const std::string& text,
                                                      const std::string& fileNameForMessages,
                                                      std::string& error) {
    const JsonFileReader r(fileNameForMessages, error);
    const std::optional<Json> root = r.ParseObject(text);
    if (!root)
        return std::nullopt;
    const Json* sets = r.NeedNonEmptyList(*root, "", "sets");
    if (!sets)
        return std::nullopt;
    SoundCatalogueData data;
    std::map<std::string, std::size_t> keys;
    for (std::size_t i = 0; i < sets->size(); ++i) {
        SoundSetData set;
        std::string at = r.Item("sets", i);
        if (!ReadSet((*sets)[i], at, set, r))
            return std::nullopt;
        auto [it, fresh] = keys.emplace(set.key, i);
        if (!fresh) {
            r.Fail(at + ".key", "duplicate set " + r.Quoted(set.key) + " (also sets[" +
                                    std::to_string(it->second) + "])");
            return std::nullopt;
        }
        if (!CheckSet(set, at, r))
            return std::nullopt;
        data.sets.push_back(std::move(set));
    }
    if (!data.FindSet(SharedSoundSet)) {
        r.Fail("sets", "has no \"general\" set");
        return std::nullopt;
    }
    error.clear();
    return data;
}

std::optional<SoundCatalogueData> LoadSoundCatalogue(const std::string& path, std::string& error) {
    return JsonFileReader::LoadFile(path, error, ParseSoundCatalogue);
}
