/*
 * Runs Script::Parse on whole scripts held in strings and checks the commands, line numbers and
 * exact error texts that come back. One long script covers the good path, a table of bad scripts
 * covers the messages, and a further test sits exactly on the size limits that the table's last
 * rows exceed by one byte. A second table checks PrintableText, which the first table's PrintTo
 * also uses to show a script. Each table row pairs an input with its expected output, and a
 * parameterised test reads it through GetParam.
 */
#include "app/Script.h"

#include <gtest/gtest.h>

#include <ostream>

#include "app/PrintableText.h"
#include "tests/app/CaseName.h"

namespace {

using Kind = ScriptCommand::Kind;

TEST(Script, ParsesEveryCommandSkippingCommentsAndBlankLines) {
    const std::string text =
        "# start the demo\n"
        "\n"
        "  tap   Demo Button  \r\n"
        "wait 0.5\n"
        "frames 3\n"
        "until-scene BoardScene 5\n"
        "until-log Tapped 3 times 2.5\n"
        "hold-key 6\n"
        "release-key 1\n"
        "expect-visible PawnRed\n"
        "screenshot shots/demo.png\n"
        "log-position Dice-Red\n"
        "quit";
    std::string error;
    const auto script = Script::Parse(text, "play.txt", &error);
    ASSERT_TRUE(script) << error;
    const auto& c = script->Commands();
    ASSERT_EQ(c.size(), 11u);
    EXPECT_EQ(c[0].kind, Kind::Tap);
    EXPECT_EQ(c[0].argument, "Demo Button");
    EXPECT_EQ(c[0].line, 3);
    // The quoted line loses its outer blanks and carriage return but keeps the three spaces inside
    // it.
    EXPECT_EQ(script->Where(c[0]), "play.txt:3: tap   Demo Button");
    EXPECT_EQ(c[1].kind, Kind::Wait);
    EXPECT_DOUBLE_EQ(c[1].seconds, 0.5);
    EXPECT_EQ(c[2].count, 3);
    EXPECT_EQ(c[3].kind, Kind::UntilScene);
    EXPECT_EQ(c[3].argument, "BoardScene");
    EXPECT_DOUBLE_EQ(c[3].seconds, 5);
    EXPECT_EQ(c[4].kind, Kind::UntilLog);
    // Only the last word is the time limit: "Tapped 3 times 2.5" splits into the text "Tapped 3
    // times" and 2.5 seconds, so the text may itself hold spaces and numbers.
    EXPECT_EQ(c[4].argument, "Tapped 3 times");
    EXPECT_DOUBLE_EQ(c[4].seconds, 2.5);
    EXPECT_EQ(c[5].kind, Kind::HoldKey);
    EXPECT_EQ(c[5].count, 6);
    EXPECT_EQ(c[6].kind, Kind::ReleaseKey);
    EXPECT_EQ(c[6].count, 1);
    EXPECT_EQ(c[7].kind, Kind::ExpectVisible);
    EXPECT_EQ(c[8].argument, "shots/demo.png");
    EXPECT_EQ(c[9].kind, Kind::LogPosition);
    EXPECT_EQ(c[9].argument, "Dice-Red");
    EXPECT_EQ(c[10].kind, Kind::Quit);
    EXPECT_EQ(c[10].line, 13);
}

struct BadScript {
    std::string text;
    std::string message;
};

// GoogleTest finds this function by its argument's type when it prints a parameter. The cut to 80
// bytes keeps the row of more than a megabyte out of the output.
void PrintTo(const BadScript& c, std::ostream* os) {
    *os << PrintableText(c.text.substr(0, 80));
}

class ScriptErrors : public testing::TestWithParam<BadScript> {};

TEST_P(ScriptErrors, NameTheLineAndWhatIsWrong) {
    std::string error;
    EXPECT_FALSE(Script::Parse(GetParam().text, "s.txt", &error));
    EXPECT_EQ(error, GetParam().message);
}

// The last three rows are one byte over a limit. "tap " and 1021 letters make 1025 bytes. The long
// comment is 17 + 1007 = 1024 bytes and its carriage return is the 1025th, so comments and
// carriage returns count too. "frames 1" is 8 bytes, and maxBytes - 7 newlines bring it to
// maxBytes + 1; that message names no line because it concerns the whole script.
INSTANTIATE_TEST_SUITE_P(
    Table, ScriptErrors,
    testing::Values(
        BadScript{"tap A\ndance\n", "s.txt:2: unknown command \"dance\""},
        BadScript{"Tap A", "s.txt:1: unknown command \"Tap\""},
        BadScript{"# wait\n\nwait soon",
                  "s.txt:3: wait soon: expected \"wait SECONDS\", SECONDS a number of seconds "
                  "from 0 up"},
        BadScript{"wait -1",
                  "s.txt:1: wait -1: expected \"wait SECONDS\", SECONDS a number of seconds from "
                  "0 up"},
        BadScript{"wait inf",
                  "s.txt:1: wait inf: expected \"wait SECONDS\", SECONDS a number of seconds "
                  "from 0 up"},
        BadScript{"wait 1 2",
                  "s.txt:1: wait 1 2: expected \"wait SECONDS\", SECONDS a number of seconds "
                  "from 0 up"},
        BadScript{"frames 2.5",
                  "s.txt:1: frames 2.5: expected \"frames N\", N a whole number of frames"},
        BadScript{"hold-key 7",
                  "s.txt:1: hold-key 7: expected \"hold-key K\", K a number key from 1 to 6"},
        BadScript{"release-key 0",
                  "s.txt:1: release-key 0: expected \"release-key K\", K a number key from 1 "
                  "to 6"},
        BadScript{"until-scene BoardScene",
                  "s.txt:1: until-scene BoardScene: expected \"until-scene NAME SECONDS\""},
        BadScript{"until-scene BoardScene soon",
                  "s.txt:1: until-scene BoardScene soon: expected \"until-scene NAME SECONDS\", "
                  "SECONDS a number of seconds from 0 up"},
        BadScript{"until-log 5", "s.txt:1: until-log 5: expected \"until-log TEXT SECONDS\""},
        BadScript{"tap", "s.txt:1: tap: expected \"tap NAME\""},
        BadScript{"screenshot   ", "s.txt:1: screenshot: expected \"screenshot FILE\""},
        BadScript{"quit now", "s.txt:1: quit now: quit takes nothing after it"},
        BadScript{"frames 1\ntap " + std::string(1021, 'x') + "\n",
                  "s.txt:2: the line is longer than 1024 bytes"},
        BadScript{"# a long comment " + std::string(1007, '#') + "\r\n",
                  "s.txt:1: the line is longer than 1024 bytes"},
        BadScript{"frames 1" + std::string(Script::maxBytes - 7, '\n'),
                  "s.txt: the script is larger than 1048576 bytes"}),
    [](const testing::TestParamInfo<BadScript>& info) {
        return CaseName(info.index, {info.param.text.substr(0, 80)});
    });

TEST(Script, TheLongestLineAndTheLargestScriptAreAccepted) {
    std::string error;
    // "tap " takes 4 bytes, so the line is exactly maxLineBytes long.
    const std::string longest = "tap " + std::string(Script::maxLineBytes - 4, 'x');
    ASSERT_TRUE(Script::Parse(longest, "s.txt", &error)) << error;
    std::string largest = longest + "\n";
    // Padding with newlines adds only blank lines, so the script reaches exactly maxBytes and
    // still holds one command.
    largest.resize(Script::maxBytes, '\n');
    const auto script = Script::Parse(largest, "s.txt", &error);
    ASSERT_TRUE(script) << error;
    EXPECT_EQ(script->Commands().size(), 1u);
}

struct Unprintable {
    std::string text;
    std::string shown;
};

// Prints the escaped form, so a raw control byte from the text does not reach the terminal that
// shows the test output.
void PrintTo(const Unprintable& c, std::ostream* os) {
    *os << c.shown;
}

class PrintableTexts : public testing::TestWithParam<Unprintable> {};

TEST_P(PrintableTexts, EscapeWhatATerminalWouldObey) {
    EXPECT_EQ(PrintableText(GetParam().text), GetParam().shown);
}

// The NUL row passes its length of 7, since the string would otherwise end at the NUL. Literals
// are split before "2J" because a hex escape would take the 2 as another digit. The last row holds
// an overlong encoding and a surrogate, both invalid in UTF-8, so every byte of them is escaped.
INSTANTIATE_TEST_SUITE_P(
    Table, PrintableTexts,
    testing::Values(
        Unprintable{"tap Demo Button", "tap Demo Button"},
        Unprintable{"\x1b[31mred\x1b[0m", "\\x1b[31mred\\x1b[0m"},
        Unprintable{std::string("a\0b\tc\n\x7f", 7), "a\\x00b\\x09c\\x0a\\x7f"},
        // Letters of other scripts pass; C1 controls and broken UTF-8 do not.
        Unprintable{
            "\xd9\x85\xd8\xb1\xd8\xad\xd8\xa8\xd8\xa7 \xc3\xa9\xe2\x82\xac\xf0\x9f\x8e\xb2",
            "\xd9\x85\xd8\xb1\xd8\xad\xd8\xa8\xd8\xa7 \xc3\xa9\xe2\x82\xac\xf0\x9f\x8e\xb2"},
        Unprintable{"\xc2\x9b"
                    "2J",
                    "\\xc2\\x9b2J"},
        Unprintable{"\x9b"
                    "2J \xc3",
                    "\\x9b2J \\xc3"},
        Unprintable{"\xc0\xaf \xed\xa0\x80", "\\xc0\\xaf \\xed\\xa0\\x80"}));

}  // namespace
