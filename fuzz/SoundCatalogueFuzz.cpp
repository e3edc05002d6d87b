// Sound catalogues of any content: a clear error naming the file, or a catalogue with the
// shared set and the sounds the game asks for.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz/FuzzCheck.h"
#include "pack/SoundCatalogueFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto catalogue = ParseDataFile(data, size, "sounds.json", ParseSoundCatalogue);
    if (!catalogue) {
        return 0;
    }
    const SoundSetData* shared = catalogue->FindSet(SharedSoundSet);
    Require(shared != nullptr, "the shared set");
    for (const std::string& key : SharedMusicKeys) {
        Require(shared->FindSound(key) != nullptr && shared->FindSound(key)->loop, "music " + key);
    }
    for (const SoundSetData& set : catalogue->sets) {
        for (const SoundEntryData& sound : set.sounds) {
            Require(!sound.recordings.empty(), "a sound without recordings");
        }
    }
    return 0;
}
