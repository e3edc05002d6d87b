/*
 * Shows the game's own adverts, a full-screen picture with a delayed close control and a banner,
 * as objects of the persistent scene. Initialize with a non-empty game id has to come before a
 * load, and a load has to deliver its sprite before the advert can be shown. Outside the browser
 * each picture is read on a loader thread, but the sprite is stored on the main thread through the
 * engine's continuation queue. Handles record which adverts exist, and delayed work holds a weak
 * pointer to alive to notice that the service has gone.
 */
#include "platform/ads/HouseAdService.h"

#include <filesystem>
#include <optional>
#include <utility>

#include "platform/engine/Assets.h"
#include "platform/engine/Engine.h"
#include "platform/engine/ImageCodec.h"
#include "platform/engine/MainThreadQueue.h"
#include "platform/engine/Object.h"
#include "platform/engine/PackArrival.h"
#include "platform/engine/Scene.h"
#include "platform/engine/storage/DataFolder.h"
#include "platform/engine/ui/ButtonWidget.h"
#include "platform/engine/ui/TextLabel.h"
#include "platform/tween/Tween.h"
#include "platform/tween/TweenRef.h"

namespace {

constexpr float bannerHeight = 90;
constexpr float closeSize = 72;

}  // namespace

HouseAdService::HouseAdService(Engine& engine, HouseAdContent content)
    : engine(engine), content(std::move(content)) {}

// A std::thread destroyed while still joinable ends the program, so the loaders are joined first,
// which waits for reads under way. Results they have already posted may run later; they find alive
// expired and do nothing.
HouseAdService::~HouseAdService() {
    for (std::thread& loader : loaders) {
        loader.join();
    }
    // The persistent scene holds these objects, not the service, so they would stay on screen
    // without this.
    for (Object* shown : {overlay.Get(), banner.Get()}) {
        if (shown != nullptr) {
            shown->GetScene()->Destroy(shown);
        }
    }
}

// Nothing here ties the call to the service's life, so a call that uses this has to check alive
// itself, as the retry in LoadPicture does.
void HouseAdService::Later(std::function<void()> call) {
    engine.Continuations().Post(std::move(call));
}

void HouseAdService::Initialize(const std::string& gameId, bool test, Done done) {
    // Set at once, not when done is heard, so a load asked for right after this call is already
    // accepted.
    initialized = !gameId.empty();
    testMode = test;
    Later([done, ok = initialized] { done(ok, ok ? "" : "no game id"); });
}

// The picture is read and decoded on a thread of its own, as a network would deliver it,
// so that loading never holds a frame; the result arrives on the main thread.
void HouseAdService::LoadPicture(const std::string& relative, SpritePtr HouseAdService::*into,
                                 Done done) {
    if (!initialized) {
        Later([done] { done(false, "the service is not initialised"); });
        return;
    }
    const std::string path = engine.GetAssets().PathOf(relative);
    // A missing file is only a failure once no part of the pack is pending; then the read below
    // goes ahead and reports why it failed.
    if (PackArrival::Pending() && !DataFolder::Exists(path)) {
        // Its part of the pack is still streaming in: asked again on a later frame.
        std::weak_ptr<bool> life = alive;
        Later([this, relative, into, done, life] {
            if (!life.expired()) {
                LoadPicture(relative, into, done);
            }
        });
        return;
    }
    const std::string name = std::filesystem::path(relative).stem().string();
    MainThreadQueue& mainThread = engine.Continuations();
    std::weak_ptr<bool> life = alive;
    // Runs on the loader thread, so it works on its own copies and leaves the service's members
    // alone. Only the posted part below writes the sprite.
    auto load = [this, path, relative, name, into, done, &mainThread, life] {
        std::string why;
        auto texture = std::make_shared<Texture>(1, 1, relative);
        std::optional<std::string> bytes = DataFolder::ReadFile(path, &why);
        const bool decoded = bytes && ImageCodec::Decode(*bytes, *texture, &why);
        // Posted on failure as well, so that done hears the reason from the read or the decode.
        mainThread.Post([this, texture, name, decoded, relative, why, done, into, life] {
            if (life.expired()) {
                return;
            }
            if (!decoded) {
                done(false, relative + ": " + why);
                return;
            }
            auto sprite = std::make_shared<Sprite>();
            sprite->name = name;
            sprite->texture = texture;
            // The member pointer picks which sprite this load fills. It is set before done runs,
            // so done can show the advert straight away.
            this->*into = std::move(sprite);
            done(true, "");
        });
    };
#ifdef __EMSCRIPTEN__
    // The browser build has no threads: the picture is read here, its result still arrives
    // on a later frame.
    load();
#else
    // A finished thread stays in the list until the destructor joins it.
    loaders.emplace_back(std::move(load));
#endif
}

// The unit id is ignored: there is one full-screen picture, whichever unit asks.
void HouseAdService::LoadInterstitial(const std::string&, Done done) {
    LoadPicture(content.interstitialPicture, &HouseAdService::interstitialSprite, std::move(done));
}

void HouseAdService::LoadBanner(const std::string&, Done done) {
    LoadPicture(content.bannerPicture, &HouseAdService::bannerSprite, std::move(done));
}

Object* HouseAdService::MakeRoot(const std::string& name) {
    // The persistent scene draws above the scene being played and outlives its loads.
    return engine.PersistentScene().CreateObject(name);
}

// Does nothing outside test mode. y is measured from the parent's centre, upwards.
void HouseAdService::AddTestMark(Object* parent, float y, float fontSize) {
    if (!testMode) {
        return;
    }
    Object* mark = engine.PersistentScene().CreateObject("HouseAdTestMark", parent);
    mark->localPosition = {0, y, 0};
    auto* label = mark->AddComponent<TextLabel>();
    label->text = "Test advert";
    label->size = {300, fontSize * 1.5f};
    label->fontSize = fontSize;
    label->bold = true;
    label->outline = true;
}

void HouseAdService::ShowInterstitial(const std::string&, std::function<void(ShowResult)> result) {
    // Fails when no picture is loaded or an advert is already up. Returning before onResult is set
    // keeps the callback of the advert on screen.
    if (!interstitialSprite || overlay) {
        Later([result] { result(ShowResult::Failed); });
        return;
    }
    onResult = std::move(result);
    Object* root = MakeRoot("HouseInterstitial");
    overlay = root->GetHandle();
    Scene& scene = engine.PersistentScene();

    // The backdrop takes every tap that misses the advert, whatever the screen's shape.
    auto* backdrop =
        scene.CreateObject("HouseInterstitialBackdrop", root)->AddComponent<ImageWidget>();
    backdrop->size = {Canvas::referenceWidth * 8, Canvas::referenceHeight * 8};
    backdrop->fill = true;
    backdrop->color = {0, 0, 0, 0.9f};
    backdrop->raycastTarget = true;

    auto* picture =
        scene.CreateObject("HouseInterstitialPicture", root)->AddComponent<ButtonWidget>();
    picture->sprite = interstitialSprite;
    picture->size = {Canvas::referenceWidth, Canvas::referenceHeight};
    picture->preserveAspect = true;
    // onResult is kept after a tap, so several taps each report Clicked and closing still reports
    // Completed.
    picture->onClick = [this] {
        engine.OpenUrl(content.clickUrl);
        if (onResult) {
            onResult(ShowResult::Clicked);
        }
    };
    AddTestMark(root, Canvas::referenceHeight / 2 - 40, 24);

    Object* close = scene.CreateObject("HouseInterstitialClose", root);
    // The centre lies 72 / 2 + 12 = 48 units in from the right and top edges, which leaves a
    // margin of 12 beside the control.
    close->localPosition = {Canvas::referenceWidth / 2 - closeSize / 2 - 12,
                            Canvas::referenceHeight / 2 - closeSize / 2 - 12, 0};
    auto* button = close->AddComponent<ButtonWidget>();
    button->sprite = engine.GetAssets().LoadSprite("pictures/ui/icon_close.png");
    button->size = {closeSize, closeSize};
    button->onClick = [this] { Close(); };
    close->SetActive(false);
    // Real time, so that an advert shown over a paused match can still be closed.
    Handle<Object> closeHandle = close->GetHandle();
    // The control is looked up through a handle because the advert may be destroyed before the
    // delay ends.
    Tween::DelayedCall(root, content.closeDelaySeconds, [closeHandle] {
        if (Object* control = closeHandle.Get()) {
            control->SetActive(true);
        }
    }).SetIgnoreTimeScale();
}

// The overlay and onResult are cleared before the callback runs. The callback may therefore show
// another advert at once, without being refused for the old overlay or having its new callback
// wiped.
void HouseAdService::Close() {
    if (Object* shown = overlay.Get()) {
        shown->GetScene()->Destroy(shown);
    }
    overlay = {};
    std::function<void(ShowResult)> result = std::move(onResult);
    // A moved-from std::function may still hold something, so it is emptied explicitly.
    onResult = nullptr;
    if (result) {
        result(ShowResult::Completed);
    }
}

void HouseAdService::ShowBanner(const std::string&, BannerPosition position) {
    if (!bannerSprite) {
        return;
    }
    Object* root = banner.Get();
    // Built on the first showing and reused afterwards, since HideBanner only deactivates it.
    // Later calls just move it and switch it on.
    if (root == nullptr) {
        root = MakeRoot("HouseBanner");
        banner = root->GetHandle();
        auto* picture = root->AddComponent<ButtonWidget>();
        picture->sprite = bannerSprite;
        picture->size = {Canvas::referenceWidth, bannerHeight};
        picture->preserveAspect = true;
        picture->onClick = [this] { engine.OpenUrl(content.clickUrl); };
        // Just below the banner, clear of its lettering.
        AddTestMark(root, -bannerHeight / 2 - 12, 16);
    }
    // Distance of the banner's centre from the middle of the screen. With a visible height of 960
    // it is 480 - 45 = 435, used as +435 at the top and -435 at the bottom.
    const float edge = engine.GetCanvas().VisibleSize().y / 2 - bannerHeight / 2;
    root->localPosition = {0, position == BannerPosition::TopCenter ? edge : -edge, 0};
    root->SetActive(true);
}

void HouseAdService::HideBanner() {
    if (Object* root = banner.Get()) {
        root->SetActive(false);
    }
}

// A hidden banner still exists, so the active flag is checked as well as the handle.
Object* HouseAdService::Banner() const {
    Object* root = banner.Get();
    return root != nullptr && root->ActiveSelf() ? root : nullptr;
}
