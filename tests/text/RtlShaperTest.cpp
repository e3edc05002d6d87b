/*
 * Checks how text in reading order becomes text in drawing order. The parameterised cases call
 * ShapeRightToLeft directly and compare whole strings. The later tests go through an RtlShaper in
 * a headless engine, where SetSourceText shapes the text and writes it into a TextLabel, chosen by
 * the current target.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "platform/engine/ui/TextLabel.h"
#include "platform/text/RtlShaper.h"
#include "tests/engine/HeadlessEngine.h"

namespace {

struct ShapeCase {
    const char* name;
    std::string logical;
    std::string visual;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// ShapeCase.
void PrintTo(const ShapeCase& c, std::ostream* os) {
    *os << c.name;
}

// سلام: seen initial, lam-alef ligature (final form), meem isolated; shown right to left.
const std::string salamShaped = "\uFEE1\uFEFC\uFEB3";

class ShapeRightToLeftTest : public ::testing::TestWithParam<ShapeCase> {};

TEST_P(ShapeRightToLeftTest, GivesTheVisualOrder) {
    EXPECT_EQ(ShapeRightToLeft(GetParam().logical), GetParam().visual);
}

// The mixed cases expect right-to-left paragraphs: in LatinThenArabic the word read first ends up
// on the right. The lone 0xD8 opens a two-byte UTF-8 sequence that has no second byte, so it
// yields one U+FFFD, placed at the left end.
INSTANTIATE_TEST_SUITE_P(
    Texts, ShapeRightToLeftTest,
    ::testing::Values(ShapeCase{"Empty", "", ""},
                      ShapeCase{"LatinStaysAsItReads", "Tovrine", "Tovrine"},
                      ShapeCase{"LatinWordsKeepTheirOrder", "Plumco Brixel 12", "Plumco Brixel 12"},
                      ShapeCase{"ArabicJoinsAndReversed", "سلام", salamShaped},
                      // بيت: beh initial, yeh medial, teh final.
                      ShapeCase{"ArabicWithoutLigature", "بيت", "\uFE96\uFEF4\uFE91"},
                      ShapeCase{"LatinThenArabic", "Tovrine سلام", salamShaped + " Tovrine"},
                      ShapeCase{"ArabicThenLatin", "سلام Tovrine", "Tovrine " + salamShaped},
                      ShapeCase{"BracketsMirrorAroundArabic", "(سلام)", "(" + salamShaped + ")"},
                      ShapeCase{"EachLineIsAParagraph", "Tovrine\nسلام", "Tovrine\n" + salamShaped},
                      ShapeCase{"BadBytesBecomeReplacementCharacters", "Tovrine\xD8",
                                "\uFFFDTovrine"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(RtlShaperTest, WritesTheShapedSourceIntoTheLabelOnItsObject) {
    HeadlessEngine h;
    Object* name = h.engine.ActiveScene().CreateObject("midText");
    auto* label = name->AddComponent<TextLabel>();
    auto* shaper = name->AddComponent<RtlShaper>();
    label->text = "Tovrine";
    // The argument is the label's own text, so source and destination are the same string here.
    shaper->SetSourceText(label->text);
    EXPECT_EQ(label->text, "Tovrine");
    shaper->SetSourceText("سلام");
    EXPECT_EQ(label->text, salamShaped);
    EXPECT_EQ(shaper->SourceText(), "سلام");
}

TEST(RtlShaperTest, WritesIntoAnotherLabelOnceTargetedAndSurvivesItsDestruction) {
    HeadlessEngine h;
    Scene& scene = h.engine.ActiveScene();
    auto* own = scene.CreateObject("own")->AddComponent<TextLabel>();
    auto* shaper = own->Owner()->AddComponent<RtlShaper>();
    auto* other = scene.CreateObject("other")->AddComponent<TextLabel>();
    shaper->SetTarget(other);
    shaper->SetSourceText("سلام");
    EXPECT_EQ(other->text, salamShaped);
    EXPECT_EQ(own->text, "");
    scene.Destroy(other->Owner());
    h.Frames(1);
    EXPECT_EQ(shaper->Target(), nullptr);
    shaper->SetSourceText("Vessaly");  // logged, nothing touched
    // The source is remembered even when there is no label to write to.
    EXPECT_EQ(shaper->SourceText(), "Vessaly");
    shaper->SetTarget(nullptr);
    // The source already holds this string, yet the label on the shaper's own object must show it
    // after this call.
    shaper->SetSourceText("Vessaly");
    EXPECT_EQ(own->text, "Vessaly");
}

}  // namespace
