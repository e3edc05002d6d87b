#pragma once

#include <string>

#include "audio/AudioManager.h"

// The set key of the shared sounds.
inline const std::string GeneralSet = "general";

// Ask the live sound catalogue for a sound; nothing happens when there is none.
inline void RequestSound(const std::string& set, const std::string& key, bool flag) {
    if (AudioManager* audio = AudioManager::instance.Get()) {
        audio->PlayClip(set, key, flag);
    }
}
