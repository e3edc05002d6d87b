#pragma once

#include <memory>
#include <string>

#include "match/Advertising.h"
#include "pack/AdsSettingsFile.h"
#include "platform/ads/AdService.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/Handle.h"

// The advertising layer: one object kept across scene loads (a later copy removes itself)
// that starts the advertising service, loads one full-screen and one banner advert when
// online, and serves the match flow through Advertising. After a full-screen advert it
// continues the game once: the restart or the return to the main menu.
class AdvertisingLayer : public Behaviour, public Advertising {
public:
    // The single live layer.
    static inline Handle<AdvertisingLayer> instance;

    // Ids, test mode and banner place (set in the scene).
    AdsSettings settings;
    // The service that serves the adverts (set in the scene; house adverts when left empty).
    std::unique_ptr<AdService> service;

    // The single-instance rule; the survivor is kept and starts the service.
    void Awake() override;
    // Hide the banner once the scene it was shown in has gone.
    void Update() override;
    // Stop serving the match flow.
    void OnDestroy() override;

    bool InterstitialLoaded() const override { return interstitialLoaded; }
    void ShowInterstitial() override;
    bool BannerLoaded() const override { return bannerLoaded; }
    void ShowBanner() override;
    void HideBanner() override;

private:
    void Initialised(bool ok, const std::string& message);
    void LoadAdverts();
    void ContinueGame();

    bool interstitialLoaded = false;
    bool bannerLoaded = false;
    // The banner is on screen, over this scene (empty until the frame after it was shown).
    bool bannerShown = false;
    std::string bannerScene;
};
