#pragma once

#include <optional>
#include <string>

#include "platform/ads/AdService.h"
#include "platform/ads/HouseAdContent.h"

// The advertising network's ids and choices: the game ids and ad units of each platform, test
// mode and the banner's place, and what the house adverts show. Read from data/ads.json.
struct AdsSettings {
    // Game id of the app on Android and on iOS.
    std::string androidGameId = "house-android";
    std::string iOSGameId = "house-ios";
    // Full-screen ad unit of each platform.
    std::string androidInterstitialUnitId = "Interstitial_Android";
    std::string iOSInterstitialUnitId = "Interstitial_iOS";
    // Banner ad unit of each platform.
    std::string androidBannerUnitId = "Banner_Android";
    std::string iOSBannerUnitId = "Banner_iOS";
    // Adverts are marked as test adverts.
    bool testMode = true;
    // Where the banner sits.
    BannerPosition bannerPosition = BannerPosition::TopCenter;
    // What the house adverts show (their pictures come from the game data file).
    HouseAdContent house;

    // Whether the running platform takes the iOS ids.
    static bool RunningOnIos();
    // The ids of the running platform.
    const std::string& GameId() const { return RunningOnIos() ? iOSGameId : androidGameId; }
    const std::string& InterstitialUnitId() const {
        return RunningOnIos() ? iOSInterstitialUnitId : androidInterstitialUnitId;
    }
    const std::string& BannerUnitId() const {
        return RunningOnIos() ? iOSBannerUnitId : androidBannerUnitId;
    }

    // Read the settings file; nothing, with "file: where: what" in error, when it is unusable.
    static std::optional<AdsSettings> Load(const std::string& path, std::string& error);
};
