#include "menus/EndMenu.h"

#include "platform/engine/SingleInstance.h"

void EndMenu::Awake() {
    SingleInstance<EndMenu>::Claim(this, instance);
}

void EndMenu::OnDestroy() {
    if (instance.Is(this)) {
        instance = {};
    }
}
