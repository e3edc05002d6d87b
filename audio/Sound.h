#pragma once

#include <string>
#include <vector>

#include "platform/engine/Handle.h"
#include "platform/engine/audio/AudioClip.h"

class AudioSource;

// One named sound: interchangeable recordings, one picked at random each time it plays.
struct Sound {
    // The sound key, matched exactly and case-sensitively.
    std::string sound_name;
    // The recordings.
    std::vector<AudioClipPtr> clip;
    // Carried with the record; playback does not apply it.
    float volume = 1;
    // Carried with the record; playback does not apply it.
    float pitch = 1;
    // Music: a "general" sound with this flag plays looping on the music channel.
    bool isLoop = false;
    // Emitter used by Play and Stop of the flat catalogue; none unless a scene sets one. Held
    // by handle: the emitter goes with its scene, the catalogue stays.
    Handle<AudioSource> source;
};
