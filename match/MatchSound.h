#pragma once

#include <string>

#include "platform/engine/Handle.h"

// The set key of the shared sounds.
inline const std::string GeneralSet = "general";

// What the match asks of the sound player. The audio layer implements it and registers its
// live player, so the rules play sounds without knowing the layer above them. By itself it is
// a player that stays silent.
class MatchSound {
public:
    virtual ~MatchSound() = default;

    // Play a sound of a set; flag false silences voice lines.
    virtual void PlayClip(const std::string& /*set*/, const std::string& /*key*/, bool /*flag*/) {}
    // Length of the last voice line started: the delay of the next turn call.
    virtual float VoiceWait() const { return 0; }
    // Forget that length once the line it delays has been waited for.
    virtual void ClearVoiceWait() {}
    // Take up a length carried over by a resumed match.
    virtual void SetVoiceWait(float /*seconds*/) {}

    // The registered sound player; empty when there is none or it has gone.
    static inline Handle<MatchSound> sink;
};

// Ask the registered sound player for a sound; nothing happens when there is none.
inline void RequestSound(const std::string& set, const std::string& key, bool flag) {
    if (MatchSound* sound = MatchSound::sink.Get()) {
        sound->PlayClip(set, key, flag);
    }
}

// The delay of the next turn call (0 without a sound player).
inline float PendingVoiceWait() {
    MatchSound* sound = MatchSound::sink.Get();
    return sound ? sound->VoiceWait() : 0;
}

// Forget the pending voice delay, if there is a sound player.
inline void ClearVoiceWait() {
    if (MatchSound* sound = MatchSound::sink.Get()) {
        sound->ClearVoiceWait();
    }
}
