#pragma once

#include <memory>

#include "scenes/ManagerObjects.h"

class Scene;

// Builds the scene "MainMenu", laid out for a 540 x 960 portrait screen (the canvas keeps that
// area whole at every window shape) with every control taking taps over 44 points on the
// narrowest phone served (360 x 640 points).
//
// Object names a script can tap or check (C is Red, Green, Blue or Yellow, in seat order):
//   "MenuSeat-C"            seat widget (its UIPlayer); "MenuSeat-C-Card" its card, a tap on it
//                           makes the seat current; "MenuSeat-C-Portrait", "MenuSeat-C-Frame",
//                           "MenuSeat-C-Name" its portrait, colour frame and name picture
//   "MenuSeat-C-On", "MenuSeat-C-Off"   turn the seat on and off
//   "CharacterMiddle", "CharacterFrame", "CharacterName", "CharacterText"   the carousel's
//                           middle portrait, the current seat's frame, name picture and name
//   "CharacterLeft", "CharacterRight"   the previews (in holders "CharacterLeftHolder" and
//                           "CharacterRightHolder"); "CharacterPrev", "CharacterNext" the arrows
//   "HumanSwitch", "ComputerSwitch"     the current seat's kind
//   "BoardPicture"          the board widget; "Board-NAME" the board objects (one shows);
//                           "BoardPrev", "BoardNext" the arrows
//   "VolumeSlider", "MusicSlider"       the sound sliders
//   "StartButton"           starts the match (tag "bigbutton")
//   "ContinueButton"        goes on with the saved match; shown beside the start control only
//                           while there is one to resume
//   "ExitButton"            asks "ExitQuestion" ("ExitConfirm" closes the app, "ExitCancel"
//                           stays); not shown in the browser
//   "WebButton"             opens the game's web page; shown only when the pack names one
//   "RaceButton"            opens the two-player race "Race", run by the first two seats'
//                           characters
//   "PlayComputerButton"    the first seat human, the other three on and computer seats
//   "PlayOnlineButton"      opens the room screen "Room" (scenes/room/RoomScene.h), the first
//                           seat's character playing the device's seat
//   "HowToPlayButton"       opens "HowToPlay" (scenes/HowToPlay.h)
//   "GameTitle"             the game's name; "BannerPlace" the banner's place at the top
//                           centre, empty
class MainMenuScene {
public:
    // The scene's name.
    static constexpr const char* sceneName = "MainMenu";

    // Fill a fresh scene with the managers, the menu and its controls.
    static void Build(Scene& scene, const std::shared_ptr<const SceneData>& data);

    // Size of the banner's place at the top centre.
    static constexpr float bannerWidth = 540;
    static constexpr float bannerHeight = 90;
};
