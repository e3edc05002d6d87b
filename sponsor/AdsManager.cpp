/*
 * Keeps one placeholder across scene loads; a later copy removes its behaviour, not its object.
 */
#include "sponsor/AdsManager.h"

#include "platform/engine/Engine.h"
#include "platform/engine/SingleInstance.h"

void AdsManager::Awake() {
    using Rule = SingleInstance<AdsManager>;
    if (Rule::Claim(this, instance, Rule::Removal::Behaviour)) {
        GetEngine().KeepAcrossLoads(Owner());
    }
}
