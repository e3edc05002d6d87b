#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <tuple>

#include "platform/engine/ImageCodec.h"
#include "platform/engine/Texture.h"

namespace {

double Channel(double v) {
    v /= 255;
    return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
}

double Luminance(std::tuple<int, int, int> c) {
    const auto [r, g, b] = c;
    return 0.2126 * Channel(r) + 0.7152 * Channel(g) + 0.0722 * Channel(b);
}

double Contrast(std::tuple<int, int, int> a, std::tuple<int, int, int> b) {
    const double la = Luminance(a);
    const double lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The seat and stack badges carry their own opaque disc: whatever seat colour or square lies
// behind, the mark on it reads against the disc, at the contrast asked of text (4.5:1).
TEST(BadgeContrast, EachBadgeMarkReadsOnItsOwnOpaqueDisc) {
    for (const char* name : {"badge_human", "badge_computer", "count_2", "count_3", "count_4"}) {
        const std::string path = std::string(LUDO_ASSETS_DIR) + "/pictures/ui/" + name + ".png";
        std::ifstream in(path, std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)), {});
        Texture picture;
        std::string error;
        ASSERT_TRUE(ImageCodec::Decode(bytes, picture, &error)) << name << ": " << error;
        const int w = picture.Width();
        const int h = picture.Height();
        const auto& p = picture.Pixels();
        // The disc's inside: within 60 % of the radius of the picture's middle.
        std::map<std::tuple<int, int, int>, int> colours;
        int seeThrough = 0;
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                const double dx = x + 0.5 - w / 2.0;
                const double dy = y + 0.5 - h / 2.0;
                if (std::hypot(dx, dy) > 0.6 * std::min(w, h) / 2.0) {
                    continue;
                }
                const std::size_t at = 4 * (static_cast<std::size_t>(y) * w + x);
                if (p[at + 3] < 250) {
                    ++seeThrough;
                    continue;
                }
                ++colours[{p[at], p[at + 1], p[at + 2]}];
            }
        }
        EXPECT_EQ(seeThrough, 0) << name << ": what lies behind shows through the disc";
        ASSERT_GE(colours.size(), 2u) << name;
        // The disc's fill is its commonest colour; the mark, the colour of a good share of
        // the inside (not an edge's blend) that stands out most from it.
        int total = 0;
        auto fill = colours.begin();
        for (auto it = colours.begin(); it != colours.end(); ++it) {
            total += it->second;
            if (it->second > fill->second) {
                fill = it;
            }
        }
        double best = 1;
        for (const auto& [colour, count] : colours) {
            if (count * 50 >= total) {
                best = std::max(best, Contrast(fill->first, colour));
            }
        }
        EXPECT_GE(best, 4.5) << name;
    }
}

}  // namespace
