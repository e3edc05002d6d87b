#pragma once

// Whether part of the pack is still on its way. The browser's first visit draws before the
// sounds are in: they stream in behind the first scenes and appear in the pack's folder all
// at once. On a desktop the whole pack is there from the start.
namespace PackArrival {

// True while files of the pack have yet to arrive.
bool Pending();
// How much of what was still coming has arrived, 0 to 1 (1 when nothing is pending).
float Progress();

// Stand in for a pack still streaming, this much of it in (headless tests of what waits for
// it); Arrive ends it.
void Expect(float progress);
void Arrive();

}  // namespace PackArrival
