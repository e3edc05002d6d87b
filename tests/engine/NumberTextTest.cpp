#include <gtest/gtest.h>

#include <charconv>
#include <string>

#include "platform/engine/NumberText.h"

namespace {

// The strtod reading stands in for from_chars where the C++ library has none for doubles:
// it must accept, refuse and stop where from_chars does.
TEST(NumberTextTest, StrtodReadingAgreesWithFromChars) {
    const std::string texts[] = {"0",     "2.5",   "-0.25", ".5",    "5.",     "1e3",   "1E-2",
                                 "12abc", "3.5s",  "",      "-",     " 1",     "+1",    "\t2",
                                 "0x1p3", "-0x10", "abc",   "1e999", "-1e999", "inf",   "nan",
                                 "1e",    "1e+",   "..5",   "-.5",   "007",    "1e-400"};
    for (const std::string& text : texts) {
        double expected = -7;
        double actual = -7;
        const char* first = text.data();
        const char* last = text.data() + text.size();
        const auto want = std::from_chars(first, last, expected);
        const auto got = NumberText::ReadDoubleWithStrtod(first, last, actual);
        EXPECT_EQ(got.ec, want.ec) << '"' << text << '"';
        EXPECT_EQ(got.ptr - first, want.ptr - first) << '"' << text << '"';
        if (want.ec == std::errc() && expected == expected) {
            EXPECT_EQ(actual, expected) << '"' << text << '"';
        }
    }
}

}  // namespace
