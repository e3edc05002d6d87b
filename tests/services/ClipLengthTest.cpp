#include <gtest/gtest.h>
#include <vorbis/vorbisfile.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <string>

#include "pack/SoundCatalogueFile.h"
#include "platform/engine/audio/AudioDevice.h"
#include "platform/engine/audio/ClipLength.h"
#include "tests/services/ServicesSupport.h"

namespace {

// The length libvorbisfile gives a file, or a negative number when it reads none.
double VorbisSeconds(const std::string& path) {
    OggVorbis_File vorbis;
    if (ov_fopen(path.c_str(), &vorbis) != 0) {
        return -1;
    }
    const double seconds = ov_time_total(&vorbis, -1);
    ov_clear(&vorbis);
    return seconds;
}

std::string ReadWhole(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << file.rdbuf();
    return bytes.str();
}

}  // namespace

// Waits in a match follow clip lengths: the catalogue's must be what the game's decoder gives,
// or seeded matches would not replay as before.
TEST(ClipLength, TheCatalogueTimesEveryRecordingAsLibvorbisfileDoes) {
    const std::string catalogue = LUDO_ASSETS_DIR "/data/sounds.json";
    std::string error;
    const std::optional<SoundCatalogueData> data = LoadSoundCatalogue(catalogue, error);
    ASSERT_TRUE(data) << error;
    const nlohmann::json raw = nlohmann::json::parse(ReadWhole(catalogue));
    std::set<std::string> timed;
    for (std::size_t s = 0; s < data->sets.size(); ++s) {
        for (std::size_t e = 0; e < data->sets[s].sounds.size(); ++e) {
            const SoundEntryData& entry = data->sets[s].sounds[e];
            ASSERT_EQ(entry.seconds.size(), entry.recordings.size()) << entry.key;
            for (std::size_t i = 0; i < entry.recordings.size(); ++i) {
                const std::string path = LUDO_ASSETS_DIR "/" + entry.recordings[i];
                const double measured = VorbisSeconds(path);
                EXPECT_EQ(raw["sets"][s]["sounds"][e]["seconds"][i].get<double>(), measured)
                    << path;
                EXPECT_EQ(entry.seconds[i], static_cast<float>(measured)) << path;
                timed.insert(entry.recordings[i]);
            }
        }
    }
    EXPECT_EQ(timed.size(), 177u) << "every recording of the pack";
}

TEST(ClipLength, AClipNothingTimedIsMeasuredByLibvorbisfileOrAsWav) {
    TempFolder folder;
    const std::string voice = LUDO_ASSETS_DIR "/sounds/voices/dunsorel/Kill_3.ogg";
    const std::string music = LUDO_ASSETS_DIR "/sounds/general/GameMusic.ogg";
    // Two streams one after the other (a chained file) last as long as both.
    const std::string chained = folder / "chained.ogg";
    std::ofstream(chained, std::ios::binary) << ReadWhole(voice) + ReadWhole(music);
    const std::string wav = folder / "line.wav";
    WriteWav(wav, 1.25);
    AudioDevice device(true);
    for (const std::string& path : {voice, chained}) {
        const AudioClipPtr clip = device.Load(path);
        ASSERT_NE(clip, nullptr) << path;
        EXPECT_EQ(clip->Length(), static_cast<float>(VorbisSeconds(path))) << path;
    }
    EXPECT_GT(VorbisSeconds(chained), VorbisSeconds(music));
    std::string problem;
    const std::optional<float> wavSeconds = ClipLength::Measure(wav, &problem);
    ASSERT_TRUE(wavSeconds) << problem;
    EXPECT_NEAR(*wavSeconds, 1.25, 0.001);
    // A length given is taken as it is: the file is not read for it.
    EXPECT_EQ(device.Load(folder / "given.ogg", 2.5f)->Length(), 2.5f);
    std::ofstream(folder / "garbage.ogg", std::ios::binary) << "OggS" + std::string(200, '\x7f');
    EXPECT_FALSE(ClipLength::Measure(folder / "garbage.ogg", &problem));
    EXPECT_NE(problem.find("neither Ogg Vorbis nor WAV"), std::string::npos) << problem;
}
