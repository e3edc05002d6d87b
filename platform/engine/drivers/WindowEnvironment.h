#pragma once

// Environment variables that the window system reads as SDL's video starts, set for that
// start only: children the game starts later (the browser a web link opens) get the
// environment as it was.
namespace WindowEnvironment {

// Set them where the player has not; call before any thread starts.
void SetForVideoStart();
// Take back what SetForVideoStart set, once the video has started.
void TakeBack();

}  // namespace WindowEnvironment
