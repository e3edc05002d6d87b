#pragma once

#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/ads/AdService.h"
#include "platform/ads/HouseAdContent.h"
#include "platform/engine/Handle.h"
#include "platform/engine/Sprite.h"

class Engine;
class Object;

// Adverts for the game itself, drawn from the pack's pictures on the canvas above every
// scene. The full-screen advert covers the screen; a tap on its picture opens the advert's
// address (clicked) and its close control, there after a few seconds, ends it (completed).
// A picture missing from the pack makes its load fail. Test mode marks both as test adverts.
class HouseAdService : public AdService {
public:
    HouseAdService(Engine& engine, HouseAdContent content);
    ~HouseAdService() override;

    void Initialize(const std::string& gameId, bool testMode, Done done) override;
    void LoadInterstitial(const std::string& unitId, Done done) override;
    void ShowInterstitial(const std::string& unitId,
                          std::function<void(ShowResult)> result) override;
    void LoadBanner(const std::string& unitId, Done done) override;
    void ShowBanner(const std::string& unitId, BannerPosition position) override;
    void HideBanner() override;

    // The full-screen advert on screen, or nullptr (tests).
    Object* Interstitial() const { return overlay.Get(); }
    // The banner on screen, or nullptr (tests).
    Object* Banner() const;

    // Canvas height of the reference screen; the banner sits against its top or bottom edge.
    static constexpr float CanvasHeight = 960;

private:
    // Report later, on a following frame, as a real service would.
    void Later(std::function<void()> call);
    Object* MakeRoot(const std::string& name);
    void LoadPicture(const std::string& relative, SpritePtr HouseAdService::*into, Done done);
    void AddTestMark(Object* parent, float y, float fontSize);
    void Close();

    Engine& engine;
    HouseAdContent content;
    bool initialized = false;
    bool testMode = true;
    SpritePtr interstitialSprite;
    SpritePtr bannerSprite;
    Handle<Object> overlay;
    Handle<Object> banner;
    std::function<void(ShowResult)> onResult;
    // Read by the service's delayed work, which does nothing once the service is gone.
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);
    // Threads reading pictures; joined when the service goes.
    std::vector<std::thread> loaders;
};
