#pragma once

#include <gtest/gtest.h>

#include <string>

#include "match/GameManger.h"
#include "platform/cloud/CloudServices.h"
#include "platform/engine/Network.h"
#include "platform/engine/Object.h"
#include "platform/engine/storage/Settings.h"
#include "platform/engine/ui/ButtonWidget.h"
#include "platform/engine/ui/RawImageWidget.h"
#include "scenes/SceneRegistry.h"
#include "sponsor/SplashScreen.h"
#include "tests/cloud/CloudRun.h"
#include "tests/engine/HeadlessEngine.h"

// The game's scenes in a headless engine, opened on the splash. "MainMenu" is a stand-in
// that counts its loads when asked for; without it (the game's own menu taken out) the splash
// stays after its end, so what it left on screen can be looked at.
struct SplashRun {
    explicit SplashRun(bool withMenu = true) {
        std::string error;
        EXPECT_TRUE(RegisterScenes(h.engine, {}, &error)) << error;
        if (withMenu) {
            h.engine.RegisterScene("MainMenu", [this](Scene&) { ++menuLoads; });
        } else {
            h.engine.RegisterScene("MainMenu", {});
        }
    }

    // Point the cloud clients at a back end and go online.
    void Online(const CloudConfig& config) {
        h.engine.GetNetwork().SetMode(NetworkMode::Online);
        CloudServices::Of(h.engine).Configure(config);
    }
    // Put bytes where the cached sponsor image lives.
    void CacheImage(const std::string& bytes) const {
        std::ofstream(h.folder + "/image.png", std::ios::binary) << bytes;
    }
    // A launch online with a cached picture and these stored counts, opened.
    void OpenOnlineWithPicture(const CloudConfig& config, const std::string& picture,
                               int watchCount, int dataUpload) {
        Online(config);
        Store().SetInt("WatchCount", watchCount);
        Store().SetInt("DataUpload", dataUpload);
        CacheImage(picture);
        Open();
    }
    // Open the splash and run its first frame.
    void Open() {
        h.engine.LoadScene("Splash");
        h.Frames(1);
    }

    Settings& Store() { return h.engine.GetSettings(); }
    std::string SceneName() { return h.engine.ActiveScene().Name(); }
    SplashScreen* Splash() { return SplashScreen::instance.Get(); }
    RawImageWidget* Picture() {
        GameManger* manager = GameManger::instance.Get();
        return manager != nullptr ? manager->splash.Get() : nullptr;
    }
    void Skip() { h.engine.FindByName("SkipButton")->GetComponent<ButtonWidget>()->Click(); }
    bool MenuAskedFor() const { return log.ErrorHas("Cannot load scene \"MainMenu\""); }

    HeadlessEngine h;
    LogLines log;
    int menuLoads = 0;
};
