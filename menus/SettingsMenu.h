#pragma once

#include <array>
#include <string>
#include <vector>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Handle.h"

class ButtonWidget;
class Object;
class SliderWidget;
class SwitchWidget;
class TextLabel;

// The settings page, from the main menu and the pause panel: language, the sound sliders,
// vibration, speed of play and the house rules. Every choice goes to the settings store at
// once (a key each) and to the match manager for the matches to come; the sliders move the
// scene's own sliders, so that the sound behaves as theirs does.
class SettingsMenu : public Behaviour {
public:
    // The page (shown while it is open).
    Object* panel = nullptr;
    // The scene's own volume sliders that the page's sliders move.
    Handle<SliderWidget> sceneVolume;
    Handle<SliderWidget> sceneMusic;
    // The page's widgets.
    SliderWidget* volume = nullptr;
    SliderWidget* music = nullptr;
    SwitchWidget* vibration = nullptr;
    SwitchWidget* fast = nullptr;
    std::array<SwitchWidget*, 4> rules{};
    TextLabel* languageName = nullptr;
    TextLabel* speedName = nullptr;
    // The language's arrows: they swap places and pictures for a right-to-left language.
    ButtonWidget* languagePrev = nullptr;
    ButtonWidget* languageNext = nullptr;
    // What the page lays out from left to right; mirrored for a right-to-left language.
    std::vector<Object*> rows;
    // The catalogues' folder.
    std::string catalogues;
    // The scene loaded again when the page closes on a language that reads the other way, so
    // that all of it is laid out that way (empty: none; the board keeps its match).
    std::string reloadOnDirection;

    // Show the page with the choices as stored.
    void Open();
    // Hide the page.
    void Close();
    // Step the language by -1 or +1 through the system's and every one the game speaks.
    void StepLanguage(int step);
    void SetVibration(bool on);
    void SetFast(bool on);
    // Switch house rule k (in the order of rules::HouseRuleNames) on or off.
    void SetRule(std::size_t k, bool on);

private:
    // Show the language and speed names and lay the page out for the language's direction.
    void ShowChoices();
    bool mirrored = false;
    bool openedRightToLeft = false;
};
