/*
 * Checks the overlay names in list order on a back key press and hides the first active one, so
 * one press closes one overlay.
 */
#include "scenes/menu/MenuOverlays.h"

#include "platform/engine/Engine.h"
#include "platform/engine/Input.h"
#include "platform/engine/Object.h"

void MenuOverlays::Update() {
    if (!GetEngine().GetInput().WasKeyPressed(Key::Back)) {
        return;
    }
    for (const std::string& name : overlays) {
        if (Object* overlay = GetEngine().FindByName(name); overlay && overlay->ActiveSelf()) {
            overlay->SetActive(false);
            return;
        }
    }
}
