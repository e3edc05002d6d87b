#include <gtest/gtest.h>

#include "tests/resume/KillReplay.h"

namespace {

// A small table here; bench_resume_kills runs the full replay (20 seeds, 50 kills each).
class KillAndResume : public ::testing::TestWithParam<std::uint64_t> {};

TEST_P(KillAndResume, ReportsOfKilledAndResumedRunsAreByteIdentical) {
    std::mt19937_64 random(GetParam());
    const KillReplay::Outcome outcome = KillReplay{}.Run(GetParam(), 3, random);
    ASSERT_EQ(outcome.failure, "");
    ASSERT_FALSE(outcome.expected.empty());
    EXPECT_GE(outcome.kills, 1);
    EXPECT_EQ(outcome.got, outcome.expected);
}

INSTANTIATE_TEST_SUITE_P(Seeds, KillAndResume, ::testing::Values(4, 9));

}  // namespace
