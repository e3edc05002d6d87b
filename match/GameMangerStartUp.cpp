/*
 * Brings the manager up with its scene and serves the menu around the match: stored settings,
 * pulsing buttons, the network check and web pages. Start collects the tagged buttons before
 * animating them, because AnimateUI looks only at the buttons already listed.
 */
#include <algorithm>

#include "match/GameManger.h"
#include "match/PlayerSettings.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Network.h"
#include "platform/engine/Object.h"
#include "platform/engine/storage/Settings.h"
#include "platform/tween/Tween.h"

namespace {

// One leg of the pulse: up to this scale, then back, without end.
constexpr float pulseScale = 1.2f;
// Up and back are a leg each, so a full beat takes two seconds.
constexpr float pulseSeconds = 1.0f;

}  // namespace

void GameManger::Start() {
    vibration = GetEngine().GetSettings().GetInt(PlayerSettings::vibrationKey, 0) != 0;
    PrepareWatchCount();
    CollectBigButtons();
    AnimateUI();
}

// The speed and vibration switches are copied as flags, with a missing key read as off; a later
// change in the store shows only after another call.
void GameManger::ReadPlayerSettings() {
    const Settings& settings = GetEngine().GetSettings();
    houseRules = PlayerSettings::Rules(settings);
    fastPlay = settings.GetInt(PlayerSettings::speedKey, 0) != 0;
    vibration = settings.GetInt(PlayerSettings::vibrationKey, 0) != 0;
}

// Buttons not listed before are added as not yet pulsing, and the result tells whether there were
// any for AnimateUI to start.
bool GameManger::CollectBigButtons() {
    std::erase_if(bigButtons, [](const Handle<Object>& h) { return !h; });
    pulsing.resize(bigButtons.size(), true);
    bool added = false;
    for (Object* button : GetEngine().FindAllWithTag(bigButtonTag)) {
        const Handle<Object> handle = button->GetHandle();
        if (std::find(bigButtons.begin(), bigButtons.end(), handle) == bigButtons.end()) {
            bigButtons.push_back(handle);
            pulsing.push_back(false);
            added = true;
        }
    }
    return added;
}

void GameManger::AnimateUI() {
    pulsing.resize(bigButtons.size(), false);
    for (std::size_t k = 0; k < bigButtons.size(); ++k) {
        Object* button = bigButtons[k].Get();
        // A loop without end must be started once per button, or repeated calls would pile tweens
        // on the same scale.
        if (!button || pulsing[k]) {
            continue;
        }
        pulsing[k] = true;
        Tween::Scale(button, Vec3::One(pulseScale), pulseSeconds)
            .SetEase(Ease::Linear)
            .SetLoops(-1, LoopType::PingPong);
    }
}

// CountAd asks this after storing the view, so being offline delays the report without losing the
// count.
bool GameManger::CheckForConnection() {
    if (GetEngine().GetNetwork().IsReachable()) {
        return true;
    }
    Log::Info("Error. Check internet connection!");
    return false;
}

void GameManger::ExitGame() {
    GetEngine().Quit();
}

void GameManger::GoToWebPage(const std::string& url) {
    if (!url.empty()) {
        GetEngine().OpenUrl(url);
    }
}
