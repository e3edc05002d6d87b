#pragma once

#include <string>
#include <vector>

#include "audio/Sound.h"

// One set of sounds: a character's voice lines, or the shared "general" set.
struct CharacterSounds {
    // The set key: a character key or "general", matched exactly.
    std::string charcater_name;
    // The sounds of the set, searched in order.
    std::vector<Sound> all_sounds;
};
