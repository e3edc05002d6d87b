/*
 * Connects the match flow to an advertising service whose answers come back through callbacks. The
 * surviving layer registers itself, starts the service and, after a successful start with a
 * connection, requests both adverts; their results set the loaded flags. A full-screen showing
 * leads back into the match manager, which restarts or returns to the menu. A banner is instead
 * tied to a scene name that the frame update compares with the active scene.
 */
#include "sponsor/AdvertisingLayer.h"

#include "match/GameManger.h"
#include "platform/ads/HouseAdService.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Network.h"
#include "platform/engine/SingleInstance.h"

namespace {

const char* ResultName(ShowResult result) {
    switch (result) {
        case ShowResult::Completed:
            return "completed";
        case ShowResult::Clicked:
            return "clicked";
        case ShowResult::Failed:
            return "failed to show";
    }
    // Reached by a result without a wording of its own, so the log line still reads as a sentence.
    return "ended";
}

}  // namespace

void AdvertisingLayer::Awake() {
    if (!SingleInstance<AdvertisingLayer>::Claim(this, instance)) {
        return;
    }
    GetEngine().KeepAcrossLoads(Owner());
    Advertising::SetCurrent(this);
    // A service set before Awake is kept; otherwise the house service is built from the settings
    // as they stand now.
    if (!service) {
        service = std::make_unique<HouseAdService>(GetEngine(), settings.house);
    }
    Handle<AdvertisingLayer> self = HandleAs<AdvertisingLayer>();
    service->Initialize(settings.GameId(), settings.testMode,
                        [self](bool ok, const std::string& message) {
                            if (AdvertisingLayer* layer = self.Get()) {
                                layer->Initialised(ok, message);
                            }
                        });
}

void AdvertisingLayer::OnDestroy() {
    // A copy that lost the claim must not unregister the live layer when it is destroyed.
    if (Advertising::Current() == this) {
        Advertising::SetCurrent(nullptr);
    }
}

void AdvertisingLayer::Initialised(bool ok, const std::string& message) {
    if (!ok) {
        Log::Error("Advertising initialisation failed: " + message);
        return;
    }
    Log::Info(std::string("Advertising initialised") + (settings.testMode ? " (test mode)" : ""));
    GameManger* manager = GameManger::instance.Get();
    const bool online =
        manager != nullptr ? manager->CheckForConnection() : GetEngine().GetNetwork().IsReachable();
    // Offline, nothing is requested and both loaded flags stay false, so ShowBanner returns at
    // once.
    if (online) {
        LoadAdverts();
    }
}

void AdvertisingLayer::LoadAdverts() {
    Handle<AdvertisingLayer> self = HandleAs<AdvertisingLayer>();
    service->LoadInterstitial(settings.InterstitialUnitId(),
                              [self](bool ok, const std::string& message) {
                                  if (AdvertisingLayer* layer = self.Get()) {
                                      layer->interstitialLoaded = ok;
                                      if (!ok) {
                                          Log::Error("Full-screen advert not loaded: " + message);
                                      }
                                  }
                              });
    service->LoadBanner(settings.BannerUnitId(), [self](bool ok, const std::string& message) {
        if (AdvertisingLayer* layer = self.Get()) {
            layer->bannerLoaded = ok;
            if (!ok) {
                Log::Error("Banner advert not loaded: " + message);
            }
        }
    });
}

void AdvertisingLayer::ShowInterstitial() {
    Handle<AdvertisingLayer> self = HandleAs<AdvertisingLayer>();
    // The first result of this showing continues the game; any later one does nothing.
    auto continued = std::make_shared<bool>(false);
    // The flag is shared by every copy of the callback and is new for each showing. If Clicked is
    // followed by Completed, both are logged but only Clicked continues the game. Failed continues
    // it too, so a broken advert does not hold the player up.
    service->ShowInterstitial(settings.InterstitialUnitId(), [self, continued](ShowResult result) {
        Log::Info(std::string("Full-screen advert ") + ResultName(result));
        if (*continued) {
            return;
        }
        *continued = true;
        if (AdvertisingLayer* layer = self.Get()) {
            layer->ContinueGame();
        }
    });
}

void AdvertisingLayer::ContinueGame() {
    GameManger* manager = GameManger::instance.Get();
    if (manager == nullptr) {
        return;
    }
    // Read when the result arrives, not when the advert was requested.
    if (manager->isRestart) {
        manager->RestartGame();
    } else {
        manager->LoadMainScene();
    }
}

void AdvertisingLayer::ShowBanner() {
    if (!bannerLoaded) {
        return;
    }
    service->ShowBanner(settings.BannerUnitId(), settings.bannerPosition);
    // Shown from LoadMainScene before its switch: it belongs to the scene of the next frame.
    bannerScene.clear();
    bannerShown = true;
}

void AdvertisingLayer::HideBanner() {
    service->HideBanner();
    bannerScene.clear();
    bannerShown = false;
}

void AdvertisingLayer::Update() {
    if (!bannerShown) {
        return;
    }
    const std::string& scene = GetEngine().ActiveScene().Name();
    // The first update after a showing records the active scene's name, and later ones compare
    // with it. A banner recorded over the menu is therefore hidden on the first update that finds
    // "Race" active.
    if (bannerScene.empty()) {
        bannerScene = scene;
    } else if (scene != bannerScene) {
        HideBanner();
    }
}
