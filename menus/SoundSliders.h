#pragma once

class GameManger;
class SliderWidget;

// The sound sliders' four operations, written once for both menus: the main menu and the
// in-match menu each forward their own InitialVandM, SetVolumeAndMusic, ChangeVolume and
// CHangeMusic here with their own two sliders. Both read and write the match manager's
// volume and music, so a value set in one menu shows in the other.
namespace SoundSliders {

// Show the match manager's stored volume and music on the sliders (showing is not a move:
// the sliders' listeners are not called).
void InitialVandM(const GameManger* manager, SliderWidget* volume, SliderWidget* music);
// Store the sliders' values in the match manager (music first, then volume).
void SetVolumeAndMusic(GameManger* manager, const SliderWidget* volume, const SliderWidget* music);
// The effects channel (voice lines and effects) plays at v from now on.
void ChangeVolume(float v);
// The music channel plays at v from now on.
void CHangeMusic(float v);

}  // namespace SoundSliders
