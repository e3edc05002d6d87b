#pragma once

#include "app/CommandLine.h"

// `ludo --headless --seeds A-B --report DIR`: one headless match for each seed in turn, in
// one process, each in a fresh engine and board scene, so that every report has the bytes a
// run of its own with `--seed N` writes. Returns the exit status: 0 when every report was
// written, 1 when one was not, 2 for bad input; a stop signal ends the series early.
int RunSeedSeries(const CommandLine& line);
