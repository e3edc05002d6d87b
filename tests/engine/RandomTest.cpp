/*
 * Checks that seeded random numbers stay the same wherever and whenever they are drawn. The first
 * tests hold the integer and float ranges of a seeded generator against recorded values, so the
 * order and number of draws matter as much as the results. The later ones run the engine's own
 * 64-bit twister beside std::mt19937_64 and compare both its draws and its state written as text.
 * That text is also read back, with and without its trailing position, and malformed texts must
 * leave the generator as it was.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "platform/engine/Random.h"
#include "platform/engine/TwisterGenerator.h"

namespace {

// One seed and range with the draws expected from a fresh generator, in order. The draws lie from
// min up to but not including maxExclusive, so {3, 0, 2} gives only 0 and 1.
struct RangeCase {
    std::uint64_t seed;
    int min;
    int maxExclusive;
    std::vector<int> draws;
};

// Draws of the desktop build before ranges were written out: recorded scripts and seeded
// reports rely on them, on every platform.
const RangeCase rangeCases[] = {
    {1, 0, 6, {0, 0, 2, 0, 2, 5, 2, 0}},
    {42, 0, 6, {4, 3, 4, 0, 5, 0, 3, 2}},
    {7, -3, 4, {2, 3, -3, 3, -3, -3, 2, 3}},
    {12345, 0, 1000000, {357629, 400442, 689383, 559735, 574451, 207690, 28662, 688924}},
    {99,
     -2147483647 - 1,
     2147483647,
     {-281129171, 2066401049, 730565553, -1549348739, 614858808, -94856300, 1150554595,
      -995455149}},
    {5, 10, 13, {12, 10, 10, 12, 10, 10, 10, 12}},
    {3, 0, 2, {1, 0, 1, 0, 1, 0, 1, 0}},
};

TEST(RandomTest, RangesGiveTheRecordedDrawsForEachSeed) {
    for (const RangeCase& c : rangeCases) {
        // A new generator for each row, since a recorded list begins at the first draw after
        // seeding.
        Random random(c.seed);
        std::vector<int> draws;
        for (std::size_t i = 0; i < c.draws.size(); ++i) {
            draws.push_back(random.Range(c.min, c.maxExclusive));
        }
        EXPECT_EQ(draws, c.draws) << "seed " << c.seed << ", range " << c.min << " to "
                                  << c.maxExclusive;
    }
}

TEST(RandomTest, FloatRangesGiveTheRecordedDraws) {
    Random random(1);
    const float expected[] = {-0.964493454f, -0.95437187f,   0.304859638f,
                              -1.41590309f,  -0.0964075327f, 2.14543223f};
    // The order of the values matters: each call moves the generator on, so one extra or missing
    // draw shifts all that follow.
    for (float value : expected) {
        EXPECT_FLOAT_EQ(random.RangeFloat(-1.5f, 2.5f), value);
    }
}

TEST(RandomTest, EmptyRangesGiveTheirLowerEndWithoutDrawing) {
    Random random(42);
    EXPECT_EQ(random.Range(3, 3), 3);
    EXPECT_EQ(random.Range(5, 2), 5);
    EXPECT_EQ(random.Range(4, 5), 4);
    EXPECT_EQ(random.RangeFloat(1.0f, 1.0f), 1.0f);
    // 4 is the first recorded draw of seed 42 for 0 to 6 and 3 the second, so a draw spent on one
    // of the calls above would show here. Range(4, 5) counts among them: it has a single possible
    // value.
    EXPECT_EQ(random.Range(0, 6), 4) << "the empty ranges drew from the generator";
}

TEST(RandomTest, ReseedingRestartsTheSequence) {
    Random random(9);
    const int first = random.Range(0, 1000);
    random.Range(0, 1000);
    random.Seed(9);
    EXPECT_EQ(random.Range(0, 1000), first);
}

std::string StandardText(const std::mt19937_64& standard) {
    std::ostringstream out;
    out << standard;
    return out.str();
}

// Saved matches hold the generator's text as the standard library wrote it, and replays rely
// on its draws: both must stay those of std::mt19937_64, at every point of its twist.
TEST(TwisterGeneratorTest, DrawsAndWritesItsStateAsTheStandardEngine) {
    // The smallest and the largest 64-bit seed, with an ordinary one between them.
    for (const std::uint64_t seed : {std::uint64_t{0}, std::uint64_t{3}, ~std::uint64_t{0}}) {
        TwisterGenerator ours(seed);
        std::mt19937_64 standard(seed);
        for (int draw = 0; draw <= 1000; ++draw) {
            // The state has 312 words and is renewed once they are used up. The texts are compared
            // before draws 0, 1, 311, 312, 622, 623, 933, 934 and 1000, which falls close to each
            // renewal without writing the long text every time.
            if (draw % 311 < 2 || draw == 1000) {
                ASSERT_EQ(ours.Text(), StandardText(standard))
                    << "seed " << seed << " draw " << draw;
            }
            ASSERT_EQ(ours(), standard()) << "seed " << seed << " draw " << draw;
        }
    }
}

TEST(TwisterGeneratorTest, TakesUpStatesWrittenByTheStandardEngine) {
    std::mt19937_64 standard(11);
    standard.discard(500);
    TwisterGenerator ours;
    ASSERT_TRUE(ours.SetText(StandardText(standard)));
    for (int draw = 0; draw < 400; ++draw) {
        ASSERT_EQ(ours(), standard()) << "draw " << draw;
    }
}

TEST(TwisterGeneratorTest, TakesUpTheWordsAloneAsTheStateAtTheEndOfItsWords) {
    std::mt19937_64 standard(5);
    standard.discard(312);
    const std::string full = StandardText(standard);
    // The last number of the text is the position within the words. After 312 draws all words are
    // used, which is the state that a text without a position must stand for.
    ASSERT_EQ(full.substr(full.rfind(' ') + 1), "312");
    TwisterGenerator ours;
    ASSERT_TRUE(ours.SetText(full.substr(0, full.rfind(' '))));
    for (int draw = 0; draw < 400; ++draw) {
        ASSERT_EQ(ours(), standard()) << "draw " << draw;
    }
}

TEST(TwisterGeneratorTest, RefusesTextsThatAreNoStateAndKeepsItsOwn) {
    const std::string good = TwisterGenerator(8).Text();
    const std::string words = good.substr(0, good.rfind(' '));
    // Position 313 lies past the 312 words, 18446744073709551616 is 2^64 and so one too large for
    // a word, and the last text has only 311 words. The words alone would be accepted, so the
    // entries built on them fail by what is added or cut.
    const std::string refused[] = {
        "",
        "1 2 3",
        words + " 313",
        words + " ",
        words + "  5",
        words + " 5 6",
        words + " x",
        "18446744073709551616" + good.substr(good.find(' ')),
        words.substr(0, words.rfind(' ')),
    };
    // Seeded like the source of the good text, so the final comparison shows whether a refused
    // text changed even part of the state.
    TwisterGenerator ours(8);
    for (const std::string& text : refused) {
        EXPECT_FALSE(ours.SetText(text)) << text.substr(0, 40) << "...";
    }
    EXPECT_EQ(ours.Text(), good);
}

}  // namespace
