/*
 * Checks how a character key becomes the name shown on a label, through the name table and the
 * match manager's two name-setting calls. One call goes through the label's shaper and the other
 * writes the text directly. Both log the key they were given, known or not, so the fixture records
 * log lines and the tests read the newest ones.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "match/CharacterNames.h"
#include "match/GameManger.h"
#include "platform/engine/Log.h"
#include "platform/engine/ui/TextLabel.h"
#include "platform/text/RtlShaper.h"
#include "tests/engine/HeadlessEngine.h"

namespace {

// A match manager and a name label with its shaper, watching the log.
class CharacterNamesTest : public ::testing::Test {
protected:
    CharacterNamesTest() {
        manager = host.engine.ActiveScene().CreateObject("GameManger")->AddComponent<GameManger>();
        Object* o = host.engine.ActiveScene().CreateObject("Name");
        label = o->AddComponent<TextLabel>();
        shaper = o->AddComponent<RtlShaper>();
        host.Frames(1);
        // Added after the set-up frame, so lines logged while the objects start are not recorded.
        // The callback holds this fixture's address, so the destructor must remove it before the
        // recorded lines are destroyed.
        listener = Log::AddListener(
            [this](Log::Level, std::string_view line) { lines.emplace_back(line); });
    }
    ~CharacterNamesTest() override { Log::RemoveListener(listener); }

    HeadlessEngine host;
    GameManger* manager = nullptr;
    TextLabel* label = nullptr;
    RtlShaper* shaper = nullptr;
    std::vector<std::string> lines;
    int listener = 0;
};

TEST_F(CharacterNamesTest, EveryCharacterKeyShowsItsDisplayNameReadingLeftToRight) {
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"tovrine", "Tovrine"}, {"plumco", "Plumco"}, {"vessaly", "Vessaly"},
        {"gorrant", "Gorrant"}, {"brixel", "Brixel"}, {"dunsorel", "Dunsorel"},
        {"quellop", "Quellop"},
    };
    // Compares order as well as content, since portraits are matched to the table by index.
    EXPECT_EQ(CharacterNames::Table(), expected);
    for (const auto& [key, name] : expected) {
        manager->FixCharacterName(key, label);
        EXPECT_EQ(shaper->SourceText(), name);
        // The shaper leaves a Latin name in its reading order.
        EXPECT_EQ(label->text, name);
        EXPECT_EQ(lines.back(), key);
    }
}

TEST_F(CharacterNamesTest, UnknownKeysLeaveTheLabelAsItWasButAreLogged) {
    // Keys must match exactly: a capital letter, a trailing space or an empty string makes a key
    // unknown.
    for (const std::string key : {"general", "Tovrine", "TOVRINE", "", "tovrine "}) {
        label->text = "before";
        shaper->SetSourceText("before");
        manager->FixCharacterName(key, label);
        manager->FirstFixCharacterName(key, label);
        EXPECT_EQ(label->text, "before") << '"' << key << '"';
        EXPECT_EQ(shaper->SourceText(), "before");
        // Lines pile up over the loop, but the two calls above log one each, so the last two
        // entries belong to this key.
        ASSERT_GE(lines.size(), 2u);
        EXPECT_EQ(lines[lines.size() - 2], key);
        EXPECT_EQ(lines.back(), key);
    }
}

TEST_F(CharacterNamesTest, FirstFixSetsTheTextAndLeavesTheShaperAlone) {
    shaper->SetSourceText("before");
    manager->FirstFixCharacterName("brixel", label);
    EXPECT_EQ(label->text, "Brixel");
    // The unchanged source text shows that this call bypasses the shaper.
    EXPECT_EQ(shaper->SourceText(), "before");
}

}  // namespace
