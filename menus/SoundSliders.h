#pragma once

class GameManger;
class SliderWidget;

// The sound settings both menus share: two sliders over the match manager's effects and music
// volumes, which are kept for the run of the app (never stored), and the audio channels they
// steer.
class SoundSliders {
public:
    // Show the stored volumes on the sliders (without moving the sound).
    static void InitialVandM(const GameManger& manager, SliderWidget* volume, SliderWidget* music);
    // Store the sliders' values as the volumes.
    static void SetVolumeAndMusic(GameManger& manager, const SliderWidget* volume,
                                  const SliderWidget* music);
    // The effects channel (voice lines and sound effects) plays at v (0..1) from now on.
    static void ChangeVolume(float v);
    // The music channel plays at v (0..1) from now on.
    static void CHangeMusic(float v);
};
