#include <gtest/gtest.h>

#include <vector>

#include "platform/engine/drivers/EventPumping.h"

// Frames at 60 Hz, each with whether the connection had input for it and whether it is read.
TEST(EventPumpingTest, ReadsOnInputForAWhileAfterItAndNowAndThenWithoutIt) {
    struct Frame {
        double at;
        bool input;
        bool read;
    };
    const double quiet = EventPumping::quietSeconds;
    const std::vector<Frame> frames = {
        {0.0, false, true},                      // the first frame reads
        {1 / 60.0, false, false},                // quiet frames do not
        {2 / 60.0, true, true},                  // input
        {2 / 60.0 + quiet - 0.01, false, true},  // SDL may still finish what that input began
        {2 / 60.0 + quiet + 0.01, false, false},
        {2 / 60.0 + quiet - 0.01 + quiet + 0.001, false,
         true},  // a quarter second since the last read
        {2 / 60.0 + 2 * quiet, false, false},
        {10.0, true, true},
        {10.0 + 1 / 60.0, true, true},
    };
    EventPumping pumping;
    for (const Frame& frame : frames) {
        EXPECT_EQ(pumping.Due(frame.at, frame.input), frame.read) << "at " << frame.at << " s";
    }
}
