#pragma once

#include <array>
#include <functional>
#include <string>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Sprite.h"

class ButtonWidget;
class ImageWidget;
class Object;
class Scene;
class TextLabel;
struct SceneData;

// The moment a player finishes: a banner with the character's portrait and a line ("Tovrine
// finishes first!"), a burst of confetti over the screen and, when asked for, two choices.
// Only pictures: it draws from no random generator of the game and touches no game state.
//
// Object names: "WinBanner" (hidden until shown) with "WinBannerPortrait", "WinBannerText",
// "WinBannerSeeResults" and "WinBannerWatch" (the choices), "WinConfetti" the burst.
class WinBanner : public Behaviour {
public:
    // Build the banner, hidden, in front of what the scene holds so far.
    static WinBanner* Build(Scene& scene, const SceneData& data);

    // Show the banner for a while, or until a choice is made when the choices are given.
    void Show(const SpritePtr& portrait, const std::string& line,
              std::function<void()> seeResults = {}, std::function<void()> watch = {});
    // Hide the banner (the confetti falls on).
    void Hide();
    // Whether the banner shows.
    bool Shown() const;

    // How long a banner without choices stays, in seconds of game time.
    static constexpr double ShownSeconds = 2.6;
    // How long a piece of confetti falls.
    static constexpr double ConfettiSeconds = 2.4;

    void Update() override;

private:
    // A small generator of its own: the confetti's places never draw from the game's.
    float Next();
    void Burst();

    static constexpr std::size_t pieces = 48;
    struct Piece {
        ImageWidget* widget = nullptr;
        float x = 0;
        float y = 0;
        float fall = 0;
        float sway = 0;
        float phase = 0;
    };

    Object* banner = nullptr;
    Object* confetti = nullptr;
    ImageWidget* portrait = nullptr;
    TextLabel* text = nullptr;
    ButtonWidget* seeResults = nullptr;
    ButtonWidget* watch = nullptr;
    std::array<Piece, pieces> bits{};
    double shownAt = -1;
    double burstAt = -1;
    bool waitsForChoice = false;
    std::uint32_t state = 0x2545f491u;
};
