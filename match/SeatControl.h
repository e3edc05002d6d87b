#pragma once

#include "platform/engine/Behaviour.h"

// A control placed with a seat (its voice toggle, for one) that goes out of sight when the
// seat is out of play. Layers above the rules derive their seat controls from it.
class SeatControl : public Behaviour {};
