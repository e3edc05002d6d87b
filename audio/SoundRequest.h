#pragma once

#include <string>

// One request to the sound catalogue, as PlayClip receives it (watched by tests and tools).
struct SoundRequest {
    // Set key: a character key, or "general".
    std::string set;
    // Sound key within the set.
    std::string key;
    // Whether the sound may be heard (a seat's notMute for voice lines, true for shared sounds).
    bool flag;
};
