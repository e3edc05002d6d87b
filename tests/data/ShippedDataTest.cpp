/*
 * Holds the shipped data files and media under LUDO_ASSETS_DIR to the numbers and relations
 * spelled out here. The loaders at the top parse board.json, sounds.json and game.json anew on
 * each call, so the tests share nothing but the folder path and can run in any order. The later
 * tests follow the paths those files name to the pictures and recordings, and read sizes,
 * channels, rate and length from header bytes without decoding a pixel or sample.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <set>

#include "pack/BoardLayoutFile.h"
#include "pack/GameDataFile.h"
#include "pack/SoundCatalogueFile.h"

static const std::string Assets = LUDO_ASSETS_DIR;

// ASSERT_TRUE needs a function that returns void, so a failed load is recorded with EXPECT_TRUE
// and a default layout goes back. A test that indexes seats by a fixed number must therefore
// assert their count first.
static BoardLayout ShippedBoard() {
    std::string error;
    auto layout = LoadBoardLayout(Assets + "/data/board.json", error);
    EXPECT_TRUE(layout) << error;
    return layout ? *layout : BoardLayout{};
}

static SoundCatalogueData ShippedSounds() {
    std::string error;
    auto data = LoadSoundCatalogue(Assets + "/data/sounds.json", error);
    EXPECT_TRUE(data) << error;
    return data ? *data : SoundCatalogueData{};
}

static GameData ShippedGame() {
    std::string error;
    auto data = LoadGameData(Assets + "/data/game.json", error);
    EXPECT_TRUE(data) << error;
    return data ? *data : GameData{};
}

// Width and height from a PNG header, or (0, 0).
static std::pair<int, int> PngSize(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    // The 8-byte signature and the first chunk's length and type take 16 bytes; width follows at
    // 16 and height at 20, so 24 bytes reach both.
    unsigned char h[24] = {};
    in.read(reinterpret_cast<char*>(h), sizeof h);
    if (!in || h[1] != 'P' || h[2] != 'N' || h[3] != 'G')
        return {0, 0};
    // PNG integers are big-endian: bytes 00 00 01 00 give 1 << 8 = 256.
    auto be = [&](int at) {
        return (h[at] << 24) | (h[at + 1] << 16) | (h[at + 2] << 8) | h[at + 3];
    };
    return {be(16), be(20)};
}

// What an Ogg Vorbis file's headers say about it.
struct VorbisInfo {
    // Stays false on an early return, with the other fields still zero, so test it before using
    // them.
    bool valid = false;
    int channels = 0;
    int rate = 0;
    double seconds = 0.0;
};

static VorbisInfo ReadVorbis(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    VorbisInfo info;
    // The hex escape ends at the v, which is no hex digit: the needle is byte 1 followed by
    // "vorbis", 7 bytes in all.
    std::size_t id = bytes.find("\x01vorbis");
    std::size_t last = bytes.rfind("OggS");
    // rfind at position 0 is a prefix test. Once it holds, last cannot be npos; id can, so npos is
    // ruled out before id + 16, which would otherwise wrap round to 15.
    if (bytes.rfind("OggS", 0) != 0 || id == std::string::npos || id + 16 > bytes.size() ||
        last + 14 > bytes.size())
        return info;
    // char may be signed, and a byte above 127 would then fill the upper bits when it is or-ed in.
    auto u8 = [&](std::size_t at) { return static_cast<unsigned char>(bytes[at]); };
    info.channels = u8(id + 11);
    // Little-endian, after 7 bytes of packet start, 4 of version and 1 of channels: 44 AC 00 00
    // gives 0x44 + 0xAC00 = 44100.
    info.rate = u8(id + 12) | (u8(id + 13) << 8) | (u8(id + 14) << 16) | (u8(id + 15) << 24);
    unsigned long long granule = 0;
    // The page's 8-byte granule position starts 6 bytes in, lowest byte first, so the loop runs
    // from the highest byte down.
    for (int i = 7; i >= 0; --i)
        granule = (granule << 8) | u8(last + 6 + i);
    // In Vorbis the last granule position is the count of samples per channel: 661500 at 22050 Hz
    // is 30 seconds.
    info.seconds = info.rate ? static_cast<double>(granule) / info.rate : 0.0;
    info.valid = true;
    return info;
}

TEST(ShippedData, BoardHasFourSeatsOfFourPawnsWithFullRoutes) {
    BoardLayout board = ShippedBoard();
    ASSERT_EQ(board.seats.size(), 4u);
    const char* colours[] = {"Red", "Green", "Blue", "Yellow"};
    for (std::size_t s = 0; s < 4; ++s) {
        const BoardSeat& seat = board.seats[s];
        EXPECT_EQ(ColorName(seat.color), colours[s]);
        EXPECT_EQ(seat.waypoints.size(), BoardRouteLength);
        EXPECT_EQ(seat.pawns, 4);
        EXPECT_EQ(seat.baseSpots.size(), 4u);
    }
    // The seats share the 52 ring squares, which count once, and each adds 6 of its own: 76 in
    // all.
    EXPECT_EQ(board.squares.size(), 52u + 4u * 6u);
}

TEST(ShippedData, EachSeatEntersThirteenRingSquaresAfterThePreviousOne) {
    BoardLayout board = ShippedBoard();
    ASSERT_EQ(board.seats.size(), 4u);
    for (std::size_t s = 1; s < 4; ++s)
        EXPECT_EQ(board.seats[s].waypoints[0], board.seats[s - 1].waypoints[13]) << s;
    // Closes the circle from the last seat to the first: four gaps of 13 make the 52 squares of
    // the ring.
    EXPECT_EQ(board.seats[0].waypoints[0], board.seats[3].waypoints[13]);
}

TEST(ShippedData, RoutesRunCounterClockwiseOneCellAStep) {
    BoardLayout board = ShippedBoard();
    for (const BoardSeat& seat : board.seats) {
        // Sums the cross products of successive positions, which come out positive for a
        // counter-clockwise path with y up: (1, 0) to (0, 1) adds 1.
        double turning = 0.0;
        for (std::size_t i = 0; i + 1 < seat.waypoints.size(); ++i) {
            const BoardSquare& a = board.squares[seat.waypoints[i]];
            const BoardSquare& b = board.squares[seat.waypoints[i + 1]];
            double step = std::hypot(b.x - a.x, b.y - a.y);
            // straight steps are one cell, corner steps of the ring one diagonal
            EXPECT_TRUE(std::abs(step - board.cell) < 1e-4 ||
                        std::abs(step - board.cell * std::sqrt(2.0)) < 1e-4)
                << ColorName(seat.color) << " step " << i << " is " << step;
            // Only steps between waypoints 0 and 50 count, the ring part of the route.
            if (i + 1 < 51)
                turning += a.x * b.y - a.y * b.x;
        }
        EXPECT_GT(turning, 0.0) << ColorName(seat.color) << " does not go counter-clockwise";
    }
}

TEST(ShippedData, SafeSquaresAreEachSeatsEntryAndTheEighthAfterIt) {
    BoardLayout board = ShippedBoard();
    std::set<std::size_t> expected;
    for (const BoardSeat& seat : board.seats) {
        expected.insert(seat.waypoints[0]);
        expected.insert(seat.waypoints[8]);
    }
    // Comparing whole sets catches a missing safe square as well as an extra one. With entries 13
    // apart, the expected ring places are 0, 8, 13, 21, 26, 34, 39 and 47.
    std::set<std::size_t> safe;
    for (std::size_t i = 0; i < board.squares.size(); ++i)
        if (board.squares[i].safe)
            safe.insert(i);
    EXPECT_EQ(safe, expected);
}

TEST(ShippedData, BaseSpotsLieInTheSeatsCornerOfTheBoard) {
    BoardLayout board = ShippedBoard();
    // Signs by seat index, in the order Red, Green, Blue, Yellow. Multiplying by them turns each
    // corner into positive distances, so a Red spot at x = -3 is compared as 3.
    const int sx[] = {-1, -1, 1, 1};
    const int sy[] = {1, -1, -1, 1};
    for (std::size_t s = 0; s < board.seats.size(); ++s)
        for (const BoardBaseSpot& spot : board.seats[s].baseSpots) {
            EXPECT_GT(spot.x * sx[s], board.cell * 1.5f) << ColorName(board.seats[s].color);
            EXPECT_GT(spot.y * sy[s], board.cell * 1.5f) << ColorName(board.seats[s].color);
        }
}

TEST(ShippedData, SoundCatalogueHasEveryCharacterAndTheSharedSet) {
    SoundCatalogueData sounds = ShippedSounds();
    GameData game = ShippedGame();
    ASSERT_EQ(sounds.sets.size(), game.characters.size() + 1);
    std::vector<std::string> keys;
    for (const SoundSetData& set : sounds.sets)
        keys.push_back(set.key);
    std::string error;
    EXPECT_TRUE(CheckCharacterVoices(game, keys, "game.json", error)) << error;
    const SoundSetData* shared = sounds.FindSet("general");
    ASSERT_TRUE(shared);
    // The equality works both ways: these two must loop, and no other shared sound may.
    for (const SoundEntryData& s : shared->sounds)
        EXPECT_EQ(s.loop, s.key == "BackGround" || s.key == "GameMusic") << s.key;
}

TEST(ShippedData, GameDataHasTheSevenCharactersAndTheTunedValues) {
    GameData game = ShippedGame();
    std::vector<std::string> keys;
    for (const CharacterData& c : game.characters)
        keys.push_back(c.key);
    // Order counts too, so moving a character within game.json fails here.
    EXPECT_EQ(keys, (std::vector<std::string>{"tovrine", "plumco", "vessaly", "gorrant", "brixel",
                                              "dunsorel", "quellop"}));
    EXPECT_EQ(game.SixMax, 3);
    EXPECT_FALSE(game.isDebuging);
    EXPECT_FLOAT_EQ(game.volume, 1.0f);
    EXPECT_FLOAT_EQ(game.music, 0.5f);
    ASSERT_EQ(game.boards.size(), 3u);
    EXPECT_EQ(game.boards[0].name, "classic");
}

TEST(ShippedData, EveryPathInTheDataFilesExistsUnderAssets) {
    std::vector<std::string> paths = ShippedGame().AllPaths();
    // The loop binds to a data member of the returned temporary, which keeps the whole catalogue
    // alive until the loop ends.
    for (const SoundSetData& set : ShippedSounds().sets)
        for (const SoundEntryData& s : set.sounds)
            paths.insert(paths.end(), s.recordings.begin(), s.recordings.end());
    // Without a floor, empty lists would let the loop below pass with nothing checked. Repeated
    // paths count each time.
    EXPECT_GT(paths.size(), 200u);
    for (const std::string& p : paths)
        EXPECT_TRUE(std::filesystem::is_regular_file(Assets + "/" + p)) << p;
}

TEST(ShippedData, PicturesHaveTheSizesTheScenesScaleBy) {
    GameData game = ShippedGame();
    BoardLayout board = ShippedBoard();
    // boards at 100 px a unit span the 15 x 15 grid
    int boardPx = static_cast<int>(std::lround(15 * board.cell * 100));
    // The pawn figures give a cell of 160 / 40 x 0.15 = 0.6, hence boards of 15 x 0.6 x 100 = 900
    // px. Rounding matters because a product just under 900 would be cut to 899.
    for (const BoardChoiceData& b : game.boards)
        EXPECT_EQ(PngSize(Assets + "/" + b.picture), std::make_pair(boardPx, boardPx)) << b.name;
    // pawns at 40 px a unit and scale 0.15 fill one cell
    for (const std::string& p : game.pawns)
        EXPECT_EQ(PngSize(Assets + "/" + p), std::make_pair(160, 160)) << p;
    for (const CharacterData& c : game.characters)
        EXPECT_EQ(PngSize(Assets + "/" + c.portrait), std::make_pair(256, 256)) << c.key;
}

TEST(ShippedData, RecordingsAreMonoVorbisOfTheRightLength) {
    for (const SoundSetData& set : ShippedSounds().sets)
        for (const SoundEntryData& s : set.sounds)
            for (const std::string& p : s.recordings) {
                VorbisInfo info = ReadVorbis(Assets + "/" + p);
                // Stops at the first unreadable file, whose length of zero would pass the upper
                // limits below.
                ASSERT_TRUE(info.valid) << p;
                EXPECT_EQ(info.channels, 1) << p;
                EXPECT_TRUE(info.rate == 22050 || info.rate == 44100) << p;
                // Looping sounds have a minimum length in whichever set they stand; the others
                // have a maximum. A clip of 1.8 s passes in the general set but fails in a
                // character's.
                if (s.loop)
                    EXPECT_GE(info.seconds, 30.0) << p;
                else if (set.key != "general")
                    EXPECT_LE(info.seconds, 1.5) << p;
                else
                    EXPECT_LE(info.seconds, 2.0) << p;
            }
}
