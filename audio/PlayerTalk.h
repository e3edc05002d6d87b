#pragma once

#include "match/SeatControl.h"

class Object;
class Player;

// The tap target beside a seat that turns the seat's voice lines on and off.
class PlayerTalk : public SeatControl {
public:
    // The seat whose voice this control mutes.
    Player* player = nullptr;

    // Give the control its two indicators: shown while the voice is on, and while it is off.
    void SetIndicators(Object* talkIndicator, Object* muteIndicator);
    // Flip the seat's voice and show the matching indicator.
    void ToggleTalk();
    // Show the indicator that matches the seat's voice as it is.
    void ShowVoice();
    // A tap toggles the voice.
    void OnTap() override;

private:
    Object* talk = nullptr;
    Object* mute = nullptr;
};
