#include <gtest/gtest.h>
#include <vorbis/vorbisfile.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <vector>

#include "platform/engine/audio/ClipHeader.h"
#include "platform/engine/audio/OggLength.h"
#include "tests/services/ServicesSupport.h"

namespace {

// What the full Vorbis reader makes of a file: rate, channels and total sample frames.
std::optional<ClipHeader> ReadWithVorbisFile(const std::string& path) {
    OggVorbis_File vorbis;
    if (ov_fopen(path.c_str(), &vorbis) != 0) {
        return std::nullopt;
    }
    const vorbis_info* info = ov_info(&vorbis, -1);
    ClipHeader header{static_cast<int>(info->rate), info->channels, ov_pcm_total(&vorbis, -1)};
    ov_clear(&vorbis);
    return header;
}

std::string ReadWhole(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << file.rdbuf();
    return bytes.str();
}

std::vector<std::string> PackClips() {
    std::vector<std::string> clips;
    for (const auto& entry :
         std::filesystem::recursive_directory_iterator(LUDO_ASSETS_DIR "/sounds")) {
        if (entry.path().extension() == ".ogg") {
            clips.push_back(entry.path().string());
        }
    }
    return clips;
}

void ExpectSame(const std::optional<ClipHeader>& got, const std::optional<ClipHeader>& want,
                const std::string& what) {
    ASSERT_TRUE(got && want) << what;
    EXPECT_EQ(got->rate, want->rate) << what;
    EXPECT_EQ(got->channels, want->channels) << what;
    EXPECT_EQ(got->frames, want->frames) << what;
    EXPECT_EQ(got->Seconds(), want->Seconds()) << what;
}

}  // namespace

TEST(OggLength, EveryClipOfThePackReadsFromItsPagesAsTheFullReaderCountsIt) {
    const std::vector<std::string> clips = PackClips();
    ASSERT_EQ(clips.size(), 177u);
    for (const std::string& clip : clips) {
        // The page reader itself takes every clip of the pack: none needs the full reader.
        ExpectSame(ReadOggLength(clip), ReadWithVorbisFile(clip), clip);
    }
}

TEST(OggLength, UnusualFilesGoToTheFullReaderOrReadAsItDoes) {
    TempFolder folder;
    const std::string music = LUDO_ASSETS_DIR "/sounds/general/GameMusic.ogg";
    const std::string voice = LUDO_ASSETS_DIR "/sounds/voices/dunsorel/Kill_3.ogg";
    const std::string whole = ReadWhole(music);
    // The last page's checksum no longer matches: both readers end at the page before it.
    std::string damagedEnd = whole;
    damagedEnd[damagedEnd.size() - 10] ^= 0x5A;
    // Cut in the middle of a page; the rest is lost.
    const std::string cut = whole.substr(0, whole.size() / 2 + 1234);
    // Two streams one after the other (a chained file): only the full reader counts both.
    const std::string chained = ReadWhole(voice) + whole;
    // No page at all where the stream should start.
    const std::string garbage = "OggS" + std::string(200, '\x7f');
    struct Case {
        const char* name;
        const std::string& bytes;
        bool pageReaderTakesIt;
    };
    for (const Case& c : {Case{"damaged end", damagedEnd, true}, Case{"cut", cut, true},
                          Case{"chained", chained, false}}) {
        const std::string path = folder / (std::string(c.name) + ".ogg");
        std::ofstream(path, std::ios::binary) << c.bytes;
        EXPECT_EQ(ReadOggLength(path).has_value(), c.pageReaderTakesIt) << c.name;
        std::string problem;
        ExpectSame(ClipHeader::Read(path, &problem), ReadWithVorbisFile(path), c.name);
    }
    const std::string path = folder / "garbage.ogg";
    std::ofstream(path, std::ios::binary) << garbage;
    std::string problem;
    EXPECT_FALSE(ReadOggLength(path));
    EXPECT_FALSE(ClipHeader::Read(path, &problem));
    EXPECT_EQ(problem, "not an OGG Vorbis stream");
}
