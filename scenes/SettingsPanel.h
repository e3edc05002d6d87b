#pragma once

#include <cstddef>

class Scene;
class SettingsMenu;
class SliderWidget;
struct SceneData;

// Builds the settings page "SettingsPanel" over a scene, hidden until opened, and the cog
// that opens it is the caller's. Object names a script can tap or check: "SettingsLanguagePrev",
// "SettingsLanguageNext", "SettingsLanguageName", "SettingsVolume", "SettingsMusic",
// "SettingsVibration", "SettingsFast", "SettingsRule-KEY" (KEY as `--rules` names it),
// "SettingsDone".
namespace SettingsPanel {

// The caption of house rule k (in the order of rules::HouseRuleNames), in English.
const char* RuleCaption(std::size_t k);

// The page over the scene; its sliders move volume and music, the scene's own sliders.
SettingsMenu* Build(Scene& scene, const SceneData& data, SliderWidget* volume, SliderWidget* music);

}  // namespace SettingsPanel
