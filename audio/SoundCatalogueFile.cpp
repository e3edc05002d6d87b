/*
 * Turns the JSON text of a sound catalogue into sets of sounds, or rejects it with one message
 * that names the place of the problem. LoadSoundCatalogue reads the file and passes its text to
 * ParseSoundCatalogue, which works down from sets to sounds to recordings. Each reader stops at
 * its first problem, writes the message and returns false or null, and its callers pass that up
 * unchanged. The result is handed out only when the whole catalogue has passed, so a caller never
 * gets part of one.
 */
#include "audio/SoundCatalogueFile.h"

#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>

using Json = nlohmann::json;

// The result is false every time, so that a reader can report and leave in one statement. With a
// place the message reads "sounds.json: sets[0].key: must be a non-empty text"; with an empty
// place the middle part is dropped.
static bool Fail(const std::string& file, const std::string& where, const std::string& what,
                 std::string& error) {
    error = where.empty() ? file + ": " + what : file + ": " + where + ": " + what;
    return false;
}

// An empty place stands for the root object: "sets" stays "sets", while "key" inside "sets[0]"
// becomes "sets[0].key".
static std::string Member(const std::string& where, const std::string& key) {
    return where.empty() ? key : where + "." + key;
}

static std::string Item(const std::string& where, std::size_t i) {
    return where + "[" + std::to_string(i) + "]";
}

static std::string Quoted(const std::string& s) {
    return "\"" + s + "\"";
}

// The pointer leads into the parsed document, so it must not outlive the root value held by
// ParseSoundCatalogue.
static const Json* Need(const Json& obj, const std::string& where, const char* key,
                        const std::string& file, std::string& error) {
    auto it = obj.find(key);
    if (it == obj.end()) {
        Fail(file, where, "missing " + Quoted(key), error);
        return nullptr;
    }
    return &*it;
}

static bool ReadString(const Json& obj, const std::string& where, const char* key, std::string& out,
                       const std::string& file, std::string& error) {
    const Json* v = Need(obj, where, key, file, error);
    if (!v)
        return false;
    // The type test has to come first, because get throws when the value is not a string. The
    // output is written only after both tests pass.
    if (!v->is_string() || v->get<std::string>().empty())
        return Fail(file, Member(where, key), "must be a non-empty text", error);
    out = v->get<std::string>();
    return true;
}

static const Json* ReadList(const Json& obj, const std::string& where, const char* key,
                            const std::string& file, std::string& error) {
    const Json* v = Need(obj, where, key, file, error);
    // A null here means the key is missing and Need has already written the message, so it is
    // passed on as it is.
    if (v && (!v->is_array() || v->empty())) {
        Fail(file, Member(where, key), "must be a non-empty list", error);
        return nullptr;
    }
    return v;
}

// A path inside the assets folder: relative, and never climbing out of it.
static bool IsAssetPath(const std::string& p) {
    // Backslashes are refused anywhere, since the split below knows only '/' as a separator.
    if (p.empty() || p.front() == '/' || p.find('\\') != std::string::npos)
        return false;
    std::istringstream parts(p);
    std::string part;
    // Parts are compared whole: "a/../b" and "a//b" are refused, while "a/..b" is accepted.
    while (std::getline(parts, part, '/'))
        if (part == ".." || part.empty())
            return false;
    return true;
}

static bool ReadSound(const Json& j, const std::string& where, SoundEntryData& sound,
                      const std::string& file, std::string& error) {
    if (!j.is_object())
        return Fail(file, where, "must be an object", error);
    if (!ReadString(j, where, "key", sound.key, file, error))
        return false;
    const Json* recordings = ReadList(j, where, "recordings", file, error);
    if (!recordings)
        return false;
    for (std::size_t i = 0; i < recordings->size(); ++i) {
        const Json& r = (*recordings)[i];
        std::string at = Item(Member(where, "recordings"), i);
        if (!r.is_string() || !IsAssetPath(r.get<std::string>()))
            return Fail(file, at, "must be a path inside the assets folder", error);
        sound.recordings.push_back(r.get<std::string>());
    }
    // The flag is optional; when it is absent, the sound keeps the value SoundEntryData starts
    // with.
    auto loop = j.find("loop");
    if (loop != j.end()) {
        if (!loop->is_boolean())
            return Fail(file, Member(where, "loop"), "must be true or false", error);
        sound.loop = loop->get<bool>();
    }
    return true;
}

static bool ReadSet(const Json& j, const std::string& where, SoundSetData& set,
                    const std::string& file, std::string& error) {
    if (!j.is_object())
        return Fail(file, where, "must be an object", error);
    if (!ReadString(j, where, "key", set.key, file, error))
        return false;
    const Json* sounds = ReadList(j, where, "sounds", file, error);
    if (!sounds)
        return false;
    // Maps each sound key to the index where it first appeared, for the duplicate message.
    std::map<std::string, std::size_t> keys;
    for (std::size_t i = 0; i < sounds->size(); ++i) {
        SoundEntryData sound;
        std::string at = Item(Member(where, "sounds"), i);
        if (!ReadSound((*sounds)[i], at, sound, file, error))
            return false;
        // On a duplicate, emplace keeps the old entry, so the iterator gives the first index. The
        // same key at 0 and 3 is reported at sounds[3].key with "also sounds[0]".
        auto [it, fresh] = keys.emplace(sound.key, i);
        if (!fresh)
            return Fail(file, at + ".key",
                        "duplicate sound " + Quoted(sound.key) + " (also sounds[" +
                            std::to_string(it->second) + "])",
                        error);
        // AudioManager sends looping sounds to the music channel only from the shared set, so a
        // loop elsewhere is refused here. The test needs the set's key, which was read before its
        // sounds.
        if (sound.loop && set.key != SharedSoundSet)
            return Fail(file, at + ".loop", "only music of the \"general\" set may loop", error);
        set.sounds.push_back(std::move(sound));
    }
    return true;
}

// The sounds the game asks for by key must exist, music looping and effects not.
static bool CheckSet(const SoundSetData& set, const std::string& where, const std::string& file,
                     std::string& error) {
    bool shared = set.key == SharedSoundSet;
    // The shared set must hold the effects and any other set the voice lines. Sounds beyond those
    // lists are allowed.
    for (const std::string& key : shared ? SharedEffectKeys : VoiceLineKeys) {
        const SoundEntryData* s = set.FindSound(key);
        if (!s)
            return Fail(file, where, "set " + Quoted(set.key) + " has no sound " + Quoted(key),
                        error);
        if (s->loop)
            return Fail(file, where, "sound " + Quoted(key) + " must not loop", error);
    }
    if (!shared)
        return true;
    for (const std::string& key : SharedMusicKeys) {
        const SoundEntryData* s = set.FindSound(key);
        // A missing tune and one that does not loop get the same message.
        if (!s || !s->loop)
            return Fail(file, where, "set \"general\" needs the looping music " + Quoted(key),
                        error);
    }
    return true;
}

// Returns the first match or null. The pointer leads into the sounds vector and is valid only
// while that vector is unchanged.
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
    const std::string& file = fileNameForMessages;
    Json root;
    // Only the parse is guarded; the readers below test a value's type before they convert it.
    try {
        root = Json::parse(text);
    } catch (const Json::parse_error& e) {
        Fail(file, "", std::string("not valid JSON: ") + e.what(), error);
        return std::nullopt;
    }
    if (!root.is_object()) {
        Fail(file, "", "must be a JSON object", error);
        return std::nullopt;
    }
    const Json* sets = ReadList(root, "", "sets", file, error);
    if (!sets)
        return std::nullopt;
    SoundCatalogueData data;
    std::map<std::string, std::size_t> keys;
    for (std::size_t i = 0; i < sets->size(); ++i) {
        SoundSetData set;
        std::string at = Item("sets", i);
        if (!ReadSet((*sets)[i], at, set, file, error))
            return std::nullopt;
        // The key is copied into the map, so the set can still be moved into the result below.
        auto [it, fresh] = keys.emplace(set.key, i);
        if (!fresh) {
            Fail(file, at + ".key",
                 "duplicate set " + Quoted(set.key) + " (also sets[" + std::to_string(it->second) +
                     "])",
                 error);
            return std::nullopt;
        }
        if (!CheckSet(set, at, file, error))
            return std::nullopt;
        data.sets.push_back(std::move(set));
    }
    // CheckSet looks at sets that are present, so a catalogue lacking the shared one is caught
    // only here, after the loop.
    if (!data.FindSet(SharedSoundSet)) {
        Fail(file, "sets", "has no \"general\" set", error);
        return std::nullopt;
    }
    // Wipes a message left in the caller's string by an earlier failure.
    error.clear();
    return data;
}

std::optional<SoundCatalogueData> LoadSoundCatalogue(const std::string& path, std::string& error) {
    // Messages carry the bare file name: "data/sounds.json" gives "sounds.json". Without a slash,
    // find_last_of returns npos, adding 1 wraps to 0, and the whole path is kept.
    std::string name = path.substr(path.find_last_of('/') + 1);
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = name + ": cannot be read (" + path + ")";
        return std::nullopt;
    }
    std::ostringstream text;
    // An empty file gives empty text, which the parser then rejects as invalid JSON.
    text << in.rdbuf();
    return ParseSoundCatalogue(text.str(), name, error);
}
