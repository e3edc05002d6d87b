#pragma once

#include "platform/engine/Behaviour.h"
#include "platform/engine/Handle.h"

class Object;

// The splash controller: shows the cached sponsor image for 5 s (1 s without one), fading it
// out over the second half; the skip button ends it early. At its end the match manager
// counts the view, reports it when it can and opens the main menu.
class SplashScreen : public Behaviour {
public:
    // The single live splash controller.
    static inline Handle<SplashScreen> instance;

    // The skip button; hidden when the splash ends (set in the scene).
    Object* SkipButton = nullptr;

    // The single-instance rule.
    void Awake() override;
    // Load the cached image, set the length and schedule the fade.
    void Start() override;
    // The countdown; ends the splash once it runs out.
    void Update() override;
    // End the splash at the next frame, the picture staying as it is.
    void SkipAd();

    // Seconds left (10000000 once ended) and the full length (tests).
    float TimeLeft() const { return time; }
    float Length() const { return second; }

    // What `time` holds once the splash has ended.
    static constexpr float Ended = 10000000;

private:
    void Fade();

    float time = 0;
    float second = 0;
};
