#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <sstream>

#include "pack/BoardLayoutFile.h"
#include "pack/GameDataFile.h"
#include "platform/engine/ImageCodec.h"
#include "platform/engine/Texture.h"
#include "scenes/board/BoardScene.h"
#include "scenes/board/BoardSceneMarkerPulse.h"

namespace {

const std::string Assets = LUDO_ASSETS_DIR;

// Boards are drawn at 100 px per world unit around the board's centre.
constexpr float boardPixelsPerUnit = 100;
// Screen pixels per world unit at 540 x 960, where the play area's width fills the screen.
constexpr float screenPixelsPerUnit = 540 / BoardScene::playWidth;
// Least contrast between a marker's pixel and the square under it for the pixel to stand out
// (the usual minimum for graphics a player must see).
constexpr double leastContrast = 3.0;
// Least share of a marker's opaque pixels that stand out on any square.
constexpr double leastShare = 0.55;
// Least area, in screen pixels at 540 x 960, that stands out on a shared square, where the
// marker is smallest.
constexpr double leastSharedArea = 150;

Texture Picture(const std::string& relative) {
    std::ifstream in(Assets + "/" + relative, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    Texture texture;
    std::string error;
    EXPECT_TRUE(ImageCodec::Decode(bytes, texture, &error)) << relative << ": " << error;
    return texture;
}

struct Rgb {
    double r, g, b;
};

double Luminance(const Rgb& c) {
    auto channel = [](double v) {
        v /= 255;
        return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(c.r) + 0.7152 * channel(c.g) + 0.0722 * channel(c.b);
}

double Contrast(const Rgb& a, const Rgb& b) {
    const double la = Luminance(a);
    const double lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The mean colour of the middle of a square (a quarter cell in each direction).
Rgb SquareColour(const Texture& board, const BoardSquare& square) {
    const int cx = static_cast<int>(board.Width() / 2 + square.x * boardPixelsPerUnit);
    const int cy = static_cast<int>(board.Height() / 2 - square.y * boardPixelsPerUnit);
    Rgb sum{0, 0, 0};
    int n = 0;
    for (int dy = -15; dy <= 15; dy += 3) {
        for (int dx = -15; dx <= 15; dx += 3) {
            const std::size_t at =
                (static_cast<std::size_t>(cy + dy) * board.Width() + cx + dx) * 4;
            sum.r += board.Pixels()[at];
            sum.g += board.Pixels()[at + 1];
            sum.b += board.Pixels()[at + 2];
            ++n;
        }
    }
    return {sum.r / n, sum.g / n, sum.b / n};
}

std::vector<Rgb> OpaquePixels(const Texture& marker) {
    std::vector<Rgb> out;
    const auto& p = marker.Pixels();
    for (std::size_t i = 0; i + 3 < p.size(); i += 4) {
        if (p[i + 3] >= 200) {
            out.push_back({double(p[i]), double(p[i + 1]), double(p[i + 2])});
        }
    }
    return out;
}

struct Case {
    std::string board;
    bool unique;
};

void PrintTo(const Case& c, std::ostream* os) {
    *os << c.board << (c.unique ? " unique marker" : " marker");
}

std::string Name(const ::testing::TestParamInfo<Case>& info) {
    return info.param.board + (info.param.unique ? "UniqueMarker" : "Marker");
}

class MarkerContrast : public ::testing::TestWithParam<Case> {};

TEST_P(MarkerContrast, StandsOutOnEverySquareEvenOnASharedOne) {
    std::string error;
    auto layout = LoadBoardLayout(Assets + "/data/board.json", error);
    auto game = LoadGameData(Assets + "/data/game.json", error);
    ASSERT_TRUE(layout && game) << error;
    auto board = std::find_if(game->boards.begin(), game->boards.end(),
                              [](const BoardChoiceData& b) { return b.name == GetParam().board; });
    ASSERT_NE(board, game->boards.end());
    const Texture picture = Picture(board->picture);
    const Texture marker = Picture(GetParam().unique ? game->uniqueHighlight : game->highlight);
    ASSERT_GT(marker.Width(), 0);
    const std::vector<Rgb> opaque = OpaquePixels(marker);
    ASSERT_FALSE(opaque.empty());
    // On a shared square the pawn is at half size and the marker keeps a share of its own.
    const double shared = std::max(0.5, double(BoardSceneMarkerPulse::DefaultLeastShare));
    const double screenPerSource = BoardScene::markerSize * screenPixelsPerUnit / marker.Width();
    const double pixelArea = std::pow(screenPerSource * shared, 2);

    double worstShare = 1;
    std::string worstSquare;
    for (const BoardSquare& square : layout->squares) {
        const Rgb under = SquareColour(picture, square);
        const auto standing = std::count_if(opaque.begin(), opaque.end(), [&](const Rgb& p) {
            return Contrast(p, under) >= leastContrast;
        });
        const double share = double(standing) / double(opaque.size());
        if (share < worstShare) {
            worstShare = share;
            worstSquare = square.id;
        }
    }
    const double sharedArea = worstShare * double(opaque.size()) * pixelArea;
    EXPECT_GE(worstShare, leastShare) << "on square " << worstSquare;
    EXPECT_GE(sharedArea, leastSharedArea) << "on square " << worstSquare;
    std::ostringstream figures;
    figures << GetParam().board << ": least share " << worstShare << " on " << worstSquare << ", "
            << sharedArea << " px standing out on a shared square";
    RecordProperty("figures", figures.str());
}

INSTANTIATE_TEST_SUITE_P(Boards, MarkerContrast,
                         ::testing::Values(Case{"classic", false}, Case{"classic", true},
                                           Case{"wood", false}, Case{"wood", true},
                                           Case{"night", false}, Case{"night", true}),
                         Name);

}  // namespace
