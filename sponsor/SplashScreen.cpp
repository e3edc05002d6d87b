#include "sponsor/SplashScreen.h"

#include "match/GameManger.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Object.h"
#include "platform/engine/SingleInstance.h"
#include "platform/engine/ui/RawImageWidget.h"
#include "platform/tween/Tween.h"
#include "platform/tween/TweenRef.h"

void SplashScreen::Awake() {
    SingleInstance<SplashScreen>::Claim(this, instance);
}

void SplashScreen::Start() {
    GameManger* manager = GameManger::instance.Get();
    // A cached file that cannot be read ends the splash at the next frame, with no fade.
    if (manager == nullptr || !manager->LoadImage()) {
        return;
    }
    RawImageWidget* picture = manager->splash.Get();
    second = picture != nullptr && picture->texture ? 5.0f : 1.0f;
    time = second;
    Handle<SplashScreen> self = HandleAs<SplashScreen>();
    Tween::DelayedCall(Owner(), second * 0.5f, [self] {
        if (SplashScreen* splash = self.Get()) {
            splash->Fade();
        }
    });
}

void SplashScreen::Fade() {
    GameManger* manager = GameManger::instance.Get();
    RawImageWidget* picture = manager != nullptr ? manager->splash.Get() : nullptr;
    if (picture == nullptr) {
        return;
    }
    Handle<RawImageWidget> target = manager->splash;
    // The picture's colour stays; only its shown opacity follows the value, at once and
    // whatever the game's time scale.
    Tween::Value(Owner(), picture->color.a, 0, second * 0.5f, [target](float alpha) {
        if (RawImageWidget* widget = target.Get()) {
            widget->displayAlpha = alpha;
        }
    }).SetIgnoreTimeScale();
}

void SplashScreen::Update() {
    if (time > 0) {
        time -= GetEngine().GetTime().deltaTime;
        return;
    }
    time = Ended;
    if (SkipButton != nullptr) {
        SkipButton->SetActive(false);
    }
    if (GameManger* manager = GameManger::instance.Get()) {
        manager->CountAd();
    }
}

void SplashScreen::SkipAd() {
    // The fade stops where it is, or never starts.
    Tween::KillAll(Owner());
    time = 0;
}
