#pragma once

// A short buzz of a phone in the browser (the Vibration API); nothing where there is none,
// as on the desktop.
void Vibrate(int milliseconds);
