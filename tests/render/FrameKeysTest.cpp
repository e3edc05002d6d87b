/*
 * Checks how the keys of one frame are matched to the positions they held in the frame before.
 * Each case passes two frames through one matcher: the first only fills its memory, and the second
 * is compared with the expected positions and found flags.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/engine/render/FrameKeys.h"

namespace {

// Where each key of a frame was in the last one, and which of the last frame's were found.
struct Matched {
    std::vector<std::size_t> before;
    std::vector<bool> found;
};

Matched Frame(FrameKeys& keys, const std::vector<const void*>& frame) {
    Matched matched;
    keys.Begin(frame.size());
    for (std::size_t i = 0; i < frame.size(); ++i) {
        matched.before.push_back(keys.Find(i, frame[i]));
    }
    // Read before End, while LastCount is still the size of the earlier frame; afterwards it is
    // that of the frame just taken.
    for (std::size_t j = 0; j < keys.LastCount(); ++j) {
        matched.found.push_back(keys.Found(j));
    }
    keys.End();
    return matched;
}

}  // namespace

TEST(FrameKeysTest, FindsEachEntryWhereItWasInTheLastFrame) {
    // All four hold 0, so only their addresses tell the keys apart.
    const int a = 0, b = 0, c = 0, d = 0;
    constexpr std::size_t none = FrameKeys::none;
    struct Case {
        const char* what;
        std::vector<const void*> last;
        std::vector<const void*> now;
        std::vector<std::size_t> before;
        std::vector<bool> found;
    };
    // In the "one went" case c is found at its old index 2, and old entry 1 stays unfound.
    const std::vector<Case> cases = {
        {"the same order", {&a, &b, &c}, {&a, &b, &c}, {0, 1, 2}, {true, true, true}},
        {"swapped", {&a, &b, &c}, {&a, &c, &b}, {0, 2, 1}, {true, true, true}},
        {"one came", {&a, &b}, {&a, &d, &b}, {0, none, 1}, {true, true}},
        {"one went", {&a, &b, &c}, {&a, &c}, {0, 2}, {true, false, true}},
        {"a key twice: the second is new", {&a, &b}, {&a, &a}, {0, none}, {true, false}},
        {"the first frame", {}, {&a}, {none}, {}},
    };
    for (const Case& test : cases) {
        FrameKeys keys;
        Frame(keys, test.last);
        const Matched matched = Frame(keys, test.now);
        EXPECT_EQ(matched.before, test.before) << test.what;
        EXPECT_EQ(matched.found, test.found) << test.what;
        // The frame taken is the one the next is matched against.
        EXPECT_EQ(keys.LastCount(), test.now.size()) << test.what;
    }
}
