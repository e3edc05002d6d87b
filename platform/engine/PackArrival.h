#pragma once

#include <string>

// Whether parts of the pack are still on their way. The browser's first visit draws before
// most of the pack is in: the splash's part comes with the program, and the menu's pictures,
// the script faces, the board's pictures and the sounds stream in behind it, each part
// appearing in the pack's folder all at once. On a desktop the whole pack is there from the
// start.
namespace PackArrival {

// True while any part of the pack has yet to arrive.
bool Pending();
// True while the named part ("menu", "faces", "board", "sounds") has yet to arrive.
bool Pending(const std::string& part);
// How much of what a match waits for has arrived, 0 to 1 (1 when nothing is pending).
float Progress();
// How many parts have arrived so far: changes whenever one comes in.
int Arrivals();

// Stand in for a pack still streaming, this much of it in, every part pending (headless
// tests of what waits for it); Arrive(part) brings one part in, Arrive() ends it all.
void Expect(float progress);
void Arrive(const std::string& part);
void Arrive();

}  // namespace PackArrival
