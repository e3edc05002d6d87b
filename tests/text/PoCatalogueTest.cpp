/*
 * Feeds short PO texts to PoCatalogue::Parse and checks both outcomes: a catalogue whose Find
 * gives the expected translation or nullptr, or a refusal whose error starts with the line at
 * fault. Two tables hold these cases, and each row runs as a test of its own. One more test reads
 * the header fields, the source list and the size of a single catalogue.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/text/PoCatalogue.h"

namespace {

struct Good {
    const char* name;
    const char* po;
    const char* source;
    // Empty asks for the entry without a msgctxt; an entry that has one is then not found.
    const char* context;
    // The translation found, or nullptr for none.
    const char* expected;
};

// The names become the ends of test names, so they must be unique and free of spaces and
// punctuation. In SplitOverLines the pieces "", "Main " and "menu" join with nothing between them,
// which gives the key "Main menu".
const Good good[] = {
    {"Plain", "msgid \"Start\"\nmsgstr \"Jouer\"\n", "Start", "", "Jouer"},
    {"SplitOverLines", "msgid \"\"\n\"Main \"\n\"menu\"\nmsgstr \"Menu \"\n  \"principal\"\n",
     "Main menu", "", "Menu principal"},
    {"Escapes", "msgid \"a\\\"b\\\\c\\n\"\nmsgstr \"x\\ty\\n\"\n", "a\"b\\c\n", "", "x\ty\n"},
    {"WindowsLineEnds", "msgid \"Start\"\r\nmsgstr \"Jouer\"\r\n", "Start", "", "Jouer"},
    {"Context", "msgctxt \"board\"\nmsgid \"Night\"\nmsgstr \"Nuit\"\n", "Night", "board", "Nuit"},
    {"ContextIsPartOfTheKey", "msgctxt \"board\"\nmsgid \"Night\"\nmsgstr \"Nuit\"\n", "Night", "",
     nullptr},
    {"FuzzyIsNoTranslation", "#, fuzzy\nmsgid \"Start\"\nmsgstr \"Jouer\"\n", "Start", "", nullptr},
    {"FuzzyMarksOnlyItsEntry", "msgid \"A\"\nmsgstr \"a\"\n\n#, fuzzy\nmsgid \"B\"\nmsgstr \"b\"\n",
     "A", "", "a"},
    {"EmptyIsNoTranslation", "msgid \"Start\"\nmsgstr \"\"\n", "Start", "", nullptr},
    {"CommentsAndBlankLines", "# translator\n#: file.cpp:1\n\n  msgid \"Start\"\n\nmsgstr \"Go\"\n",
     "Start", "", "Go"},
    {"PluralsAreLeftOut",
     "msgid \"pawn\"\nmsgid_plural \"pawns\"\nmsgstr[0] \"pion\"\nmsgstr[1] \"pions\"\n"
     "msgid \"Start\"\nmsgstr \"Jouer\"\n",
     "pawn", "", nullptr},
    {"EntriesWithoutBlankLinesBetween", "msgid \"A\"\nmsgstr \"a\"\nmsgid \"B\"\nmsgstr \"b\"\n",
     "B", "", "b"},
    {"NoFinalLineEnd", "msgid \"Start\"\nmsgstr \"Jouer\"", "Start", "", "Jouer"},
};

class PoGood : public testing::TestWithParam<Good> {};

TEST_P(PoGood, FindsTheTranslation) {
    const Good& c = GetParam();
    std::string error;
    const auto catalogue = PoCatalogue::Parse(c.po, &error);
    ASSERT_TRUE(catalogue) << error;
    const std::string* found = catalogue->Find(c.source, c.context);
    // A null expected text must not reach the string comparison, so the two outcomes are checked
    // apart.
    if (c.expected) {
        ASSERT_NE(found, nullptr);
        EXPECT_EQ(*found, c.expected);
    } else {
        EXPECT_EQ(found, nullptr);
    }
}

INSTANTIATE_TEST_SUITE_P(Po, PoGood, testing::ValuesIn(good),
                         [](const testing::TestParamInfo<Good>& info) { return info.param.name; });

struct Bad {
    const char* name;
    const char* po;
    // The start of the error: the line of the fault.
    const char* line;
};

const Bad bad[] = {
    {"UnknownKeyword", "msgid \"A\"\nmsgtext \"a\"\n", "line 2:"},
    {"NoClosingQuote", "msgid \"A\nmsgstr \"a\"\n", "line 1:"},
    {"TextAfterTheQuote", "msgid \"A\" x\nmsgstr \"a\"\n", "line 1:"},
    {"UnknownEscape", "msgid \"A\"\nmsgstr \"\\q\"\n", "line 2:"},
    {"StringWithoutKeyword", "\"A\"\nmsgid \"A\"\nmsgstr \"a\"\n", "line 1:"},
    {"MsgstrWithoutMsgid", "msgstr \"a\"\n", "line 1:"},
    {"MsgidWithoutMsgstr", "msgid \"A\"\n", "line 2:"},
    {"TwoMsgstr", "msgid \"A\"\nmsgstr \"a\"\nmsgstr \"b\"\n", "line 3:"},
    {"UnquotedValue", "msgid A\nmsgstr \"a\"\n", "line 1:"},
    {"CutInAnEscape", "msgid \"A\"\nmsgstr \"a\\", "line 2:"},
};

class PoBad : public testing::TestWithParam<Bad> {};

TEST_P(PoBad, IsRefusedWithItsLine) {
    const Bad& c = GetParam();
    std::string error;
    EXPECT_FALSE(PoCatalogue::Parse(c.po, &error));
    EXPECT_EQ(error.rfind(c.line, 0), 0u) << error;
}

INSTANTIATE_TEST_SUITE_P(Po, PoBad, testing::ValuesIn(bad),
                         [](const testing::TestParamInfo<Bad>& info) { return info.param.name; });

TEST(PoCatalogue, ReadsTheHeaderAndListsEverySource) {
    const char* po =
        "msgid \"\"\nmsgstr \"\"\n\"Language: pt_BR\\n\"\n\"X-Translation-Status: "
        "machine-made\\n\"\n\n"
        "msgid \"A\"\nmsgstr \"\"\n\nmsgctxt \"c\"\nmsgid \"B\"\nmsgstr \"b\"\n";
    std::string error;
    const auto catalogue = PoCatalogue::Parse(po, &error);
    ASSERT_TRUE(catalogue) << error;
    EXPECT_EQ(catalogue->HeaderField("Language"), "pt_BR");
    EXPECT_EQ(catalogue->HeaderField("X-Translation-Status"), "machine-made");
    // A field name must match whole: Lang is only the beginning of Language. A missing field reads
    // as empty.
    EXPECT_EQ(catalogue->HeaderField("Lang"), "");
    EXPECT_EQ(catalogue->Sources(), (std::vector<std::string>{"A", PoCatalogue::Key("B", "c")}));
    // A has an empty msgstr, so it is listed as a source but not counted here: two sources, size
    // 1.
    EXPECT_EQ(catalogue->Size(), 1u);
    EXPECT_EQ(catalogue->Find("", ""), nullptr) << "the header is no translation";
}

}  // namespace
