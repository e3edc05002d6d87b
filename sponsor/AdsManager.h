#pragma once

#include <string>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Handle.h"

// The advert placeholder: kept across scene loads, it does nothing; the advertising layer
// serves the adverts.
class AdsManager : public Behaviour {
public:
    // The single live placeholder.
    static inline Handle<AdsManager> instance;

    // Not read by any step.
    bool isRestart = false;

    // The single-instance rule (a later copy removes only itself); the survivor is kept.
    void Awake() override;
    // Does nothing.
    void ShowAd() {}
    // Does nothing.
    void LoadInterstitialAd() {}

private:
    // A full-screen ad unit id; the house service's test unit. Not read by any step.
    std::string _adUnitId = "house-interstitial-test";
};
