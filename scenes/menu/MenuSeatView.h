#pragma once

#include "platform/engine/Behaviour.h"

class ButtonWidget;
class ImageWidget;
class Object;
class TextLabel;
class UIPlayer;

// What a main-menu seat widget shows of its seat: the name picture (its char_name), the card
// faded while the seat is off, a computer seat's mark and level, and of its two controls the one
// that applies (on for a seat that is off, off for a seat that is on; faded while two seats are
// on).
class MenuSeatView : public Behaviour {
public:
    // The seat it shows.
    UIPlayer* seat = nullptr;
    // The widget of the seat's name picture.
    ImageWidget* namePicture = nullptr;
    // The seat's card.
    ImageWidget* card = nullptr;
    // Marks a computer seat.
    TextLabel* kind = nullptr;
    // A computer seat's level, above the card; a tap steps it.
    ButtonWidget* level = nullptr;
    // The seat's on and off controls.
    Object* onControl = nullptr;
    Object* offControl = nullptr;

    // Follows the seat.
    void Update() override;
};
