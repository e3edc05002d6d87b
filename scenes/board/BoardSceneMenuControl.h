#pragma once

#include "platform/engine/Behaviour.h"

class EndMenu;
class Object;

// The board scene's controls around the in-match menu: the pause button opens the pause
// panel, its buttons resume, restart or go back, the results panel's buttons restart or go
// back, and the back key (Escape, the phone's back button) pauses, resumes and closes an open
// panel. Once a restart or the way back has begun, further taps and keys are ignored.
class BoardSceneMenuControl : public Behaviour {
public:
    // The in-match menu the controls call.
    EndMenu* menu = nullptr;
    // The pause panel (hidden while playing).
    Object* pausePanel = nullptr;
    // The results panel (shown by the match when it ends).
    Object* resultsPanel = nullptr;

    // Pause the match and show the pause panel.
    void OpenPause();
    // Hide the pause panel and let the match run again.
    void Resume();
    // Restart with the same choices (from the pause panel: game time runs again first).
    void Restart();
    // Keep the sliders' values and go back to the main menu.
    void BackToMain();
    // The back key.
    void Update() override;

private:
    bool leaving = false;
};
