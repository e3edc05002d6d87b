#pragma once

#include <functional>
#include <string>

// How a shown full-screen advert ended. One showing may report more than once (clicked, then
// completed when it is closed).
enum class ShowResult { Completed, Clicked, Failed };

// Where a banner sits on the screen.
enum class BannerPosition { TopCenter, BottomCenter };

// An advertising service with full-screen (interstitial) and banner adverts. Every result is
// reported later on the main thread, never from inside the call that asked for it.
class AdService {
public:
    // Reports whether a load or start-up worked, and why not.
    using Done = std::function<void(bool ok, const std::string& message)>;

    virtual ~AdService() = default;
    // Start the service for an app's game id, in test mode or not.
    virtual void Initialize(const std::string& gameId, bool testMode, Done done) = 0;
    // Load a full-screen advert of an ad unit.
    virtual void LoadInterstitial(const std::string& unitId, Done done) = 0;
    // Show the loaded full-screen advert of an ad unit; `result` hears how it ends.
    virtual void ShowInterstitial(const std::string& unitId,
                                  std::function<void(ShowResult)> result) = 0;
    // Load a banner advert of an ad unit.
    virtual void LoadBanner(const std::string& unitId, Done done) = 0;
    // Show the loaded banner at a place on the screen.
    virtual void ShowBanner(const std::string& unitId, BannerPosition position) = 0;
    // Hide the banner.
    virtual void HideBanner() = 0;
};
