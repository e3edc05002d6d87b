/*
 * Plays one seeded match twice, once watched to its end and once cut short by tapping the banner's
 * results button, and expects the same report from both. The watched board is gone before the
 * second is built, and only its report text is kept.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/engine/Input.h"
#include "platform/engine/ui/TextLabel.h"
#include "tests/resume/ResumeBoard.h"

namespace {

constexpr const char* seats = "human:tovrine,ai:plumco,ai:vessaly,ai:gorrant";
// 648000 frames, the limit for both boards, so a match that never ends fails instead of hanging.
constexpr long matchFrames = 3L * 3600 * 60;

// A seed whose human seat finishes first, with three computer seats left racing.
constexpr std::uint64_t seed = 1;

// A missing object and a hidden one both count as not shown.
bool Shows(ResumeBoard& board, const std::string& name) {
    Object* o = board.host.engine.FindByName(name, true);
    return o && o->ActiveInHierarchy();
}

TEST(SeeResults, PlaysTheRestAtOnceWithTheDiceAndRanksOfTheWatchedMatch) {
    // One board at a time: the managers are one a process.
    std::string watchedReport;
    {
        ResumeBoard watched(seats, seed);
        ASSERT_TRUE(watched.PlayUntil(matchFrames));
        watchedReport = watched.Report();
    }

    ResumeBoard skipped(seats, seed);
    // Stepped by hand to stop at the first frame that offers the button.
    while (!skipped.Over() && !Shows(skipped, "WinBannerSeeResults") &&
           skipped.frame < matchFrames) {
        skipped.Frame();
        ++skipped.frame;
    }
    ASSERT_TRUE(Shows(skipped, "WinBannerSeeResults")) << "the human seat finished before the end";
    const auto* line = skipped.host.engine.FindByName("WinBannerText")->GetComponent<TextLabel>();
    EXPECT_EQ(line->text.rfind("Tovrine finishes ", 0), 0u) << line->text;
    EXPECT_TRUE(Shows(skipped, "WinConfetti"));
    ASSERT_FALSE(skipped.Over());
    const double before = skipped.host.engine.GetTime().time;

    ASSERT_TRUE(skipped.host.engine.GetInput().TapObject(
        *skipped.host.engine.FindByName("WinBannerSeeResults")));
    skipped.host.Frames(1);
    EXPECT_TRUE(skipped.Over()) << "one frame plays the rest";
    EXPECT_FALSE(Shows(skipped, "WinBanner"));
    // The clock gains over a second in that one frame, so the rest was played through in game
    // time, not dropped.
    EXPECT_GT(skipped.host.engine.GetTime().time - before, 1.0);
    EXPECT_EQ(skipped.Report(), watchedReport);
    // The results panel comes in as after a watched end.
    skipped.host.Seconds(2);
    EXPECT_TRUE(Shows(skipped, "ResultsPanel"));
}

}  // namespace
