#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Log.h"
#include "platform/engine/audio/ClipDecoder.h"
#include "platform/engine/audio/MusicStream.h"

namespace {

const char* const musicPath = LUDO_ASSETS_DIR "/sounds/general/GameMusic.ogg";
constexpr int rate = 22050;

std::unique_ptr<MusicStream> OpenMusic() {
    return MusicStream::Open(musicPath, rate, 1, AUDIO_S16SYS);
}

// What the mixer gets from the stream for `bytes` bytes into silent buffers, asked for in
// passes of an odd number of frames, so that they end off the loop's end.
std::vector<Uint8> Mixed(MusicStream& stream, std::size_t bytes) {
    constexpr std::size_t pass = 2 * 2047;
    std::vector<Uint8> out(bytes, 0);
    for (std::size_t at = 0; at < bytes; at += pass) {
        stream.Fill(out.data() + at, static_cast<int>(std::min(pass, bytes - at)));
    }
    return out;
}

// The loop as a stream decodes it from the start: what every other way must give.
std::vector<Uint8> Loop() {
    auto stream = OpenMusic();
    std::vector<Uint8> loop(stream->Frames() * 2, 0);
    stream->Fill(loop.data(), static_cast<int>(loop.size()));
    return loop;
}

// `bytes` bytes of the loop played over and over from the frame `from`.
std::vector<Uint8> Repeated(const std::vector<Uint8>& loop, std::size_t from, std::size_t bytes) {
    std::vector<Uint8> out(bytes);
    for (std::size_t i = 0; i < bytes; ++i) {
        out[i] = loop[(from * 2 + i) % loop.size()];
    }
    return out;
}

// Where two runs of samples first differ (in bytes), or -1 when they are the same.
long FirstDifference(const std::vector<Uint8>& a, const std::vector<Uint8>& b) {
    if (a.size() != b.size()) {
        return static_cast<long>(std::min(a.size(), b.size()));
    }
    const auto [at, _] = std::mismatch(a.begin(), a.end(), b.begin());
    return at == a.end() ? -1 : static_cast<long>(at - a.begin());
}

TEST(MusicStream, OpensOnlyAPlainVorbisFileAtTheMixersRateAndChannels) {
    EXPECT_NE(OpenMusic(), nullptr);
    EXPECT_EQ(MusicStream::Open(musicPath, 44100, 1, AUDIO_S16SYS), nullptr);
    EXPECT_EQ(MusicStream::Open(musicPath, rate, 2, AUDIO_S16SYS), nullptr);
    EXPECT_EQ(MusicStream::Open(musicPath, rate, 1, AUDIO_F32SYS), nullptr);
    EXPECT_EQ(MusicStream::Open(LUDO_ASSETS_DIR "/no-such.ogg", rate, 1, AUDIO_S16SYS), nullptr);
}

TEST(MusicStream, LoopsSeamlesslyFromWhereItStartsAndKeepsTheLoopAfterOnePass) {
    const std::vector<Uint8> loop = Loop();
    ASSERT_GT(loop.size(), 2u * rate * 15);
    for (const double seconds : {0.0, 3.25}) {
        SCOPED_TRACE(seconds);
        auto stream = OpenMusic();
        stream->Seek(seconds);
        const auto from = static_cast<std::size_t>(seconds * rate);
        EXPECT_DOUBLE_EQ(stream->Position(), static_cast<double>(from) / rate);
        // Almost a pass: still decoding, then past the loop's end and through a second pass.
        const std::size_t first = loop.size() - 1000;
        EXPECT_EQ(FirstDifference(Mixed(*stream, first), Repeated(loop, from, first)), -1);
        EXPECT_FALSE(stream->Kept());
        const std::size_t more = loop.size() + 5000;
        EXPECT_EQ(FirstDifference(Mixed(*stream, more), Repeated(loop, from + first / 2, more)),
                  -1);
        EXPECT_TRUE(stream->Kept());
        // A start elsewhere once it is kept plays the kept samples from there.
        stream->Seek(seconds + 1);
        EXPECT_EQ(FirstDifference(Mixed(*stream, 9000), Repeated(loop, from + rate, 9000)), -1);
    }
}

TEST(MusicStream, TakesTheLoopDecodedAheadAndStopsDecoding) {
    const std::vector<Uint8> loop = Loop();
    auto stream = OpenMusic();
    stream->Seek(2);
    ClipDecoder decoder(AUDIO_S16SYS, 1, rate, 15);
    std::shared_ptr<DecodedSamples> slot = stream->TakeAheadSlot();
    ASSERT_NE(slot, nullptr);
    EXPECT_EQ(stream->TakeAheadSlot(), nullptr);  // once only
    // A little decoded by the stream itself first, then the rest from what came ahead.
    EXPECT_EQ(FirstDifference(Mixed(*stream, 3000), Repeated(loop, 2 * rate, 3000)), -1);
    EXPECT_FALSE(stream->Kept());
    decoder.QueueWhole(musicPath, slot);
    decoder.Finish();
    EXPECT_EQ(
        FirstDifference(Mixed(*stream, loop.size()), Repeated(loop, 2 * rate + 1500, loop.size())),
        -1);
    EXPECT_TRUE(stream->Kept());
    EXPECT_TRUE(slot->bytes.empty());  // taken over, not copied
    stream->Seek(1);
    EXPECT_EQ(FirstDifference(Mixed(*stream, 3000), Repeated(loop, rate, 3000)), -1);
}

}  // namespace

namespace {

// A file that gives fewer samples than its header says falls silent and says so once.
TEST(MusicStream, AFileShorterThanItsHeaderFallsSilentWithOneErrorLine) {
    std::ifstream in(musicPath, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Pages in the middle spoilt: their checksums fail and their samples are skipped, while
    // the last page still gives the whole length.
    for (std::size_t i = bytes.size() / 3; i < bytes.size() / 3 * 2; i += 97) {
        bytes[i] = static_cast<char>(bytes[i] ^ 0x5a);
    }
    const std::string path = ::testing::TempDir() + "/spoilt-music.ogg";
    std::ofstream(path, std::ios::binary) << bytes;
    std::vector<std::string> errors;
    const int listener = Log::AddListener([&](Log::Level level, std::string_view line) {
        if (level == Log::Level::Error) {
            errors.emplace_back(line);
        }
    });
    auto stream = MusicStream::Open(path, rate, 1, AUDIO_S16SYS);
    ASSERT_NE(stream, nullptr);
    Mixed(*stream, stream->Frames() * 2 * 2);
    Log::RemoveListener(listener);
    std::remove(path.c_str());
    EXPECT_TRUE(stream->Broken());
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("falls silent"), std::string::npos) << errors[0];
}

}  // namespace
