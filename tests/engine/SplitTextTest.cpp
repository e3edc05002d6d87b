#include <gtest/gtest.h>

#include <string_view>
#include <vector>

#include "platform/engine/SplitText.h"

// Empty parts are kept wherever they fall: at either end and between two separators.
TEST(SplitText, KeepsEveryPartEmptyOnesToo) {
    using Parts = std::vector<std::string_view>;
    const struct {
        std::string_view text;
        Parts parts;
    } cases[] = {{"", {""}}, {"a", {"a"}}, {"a,,b,", {"a", "", "b", ""}}, {",a", {"", "a"}}};
    for (const auto& c : cases) {
        EXPECT_EQ(SplitText(c.text, ','), c.parts) << "\"" << c.text << "\"";
    }
}
