#include "platform/kits/fps/Weapon.h"

#include "platform/engine/Engine.h"
#include "platform/kits/fps/Inventory.h"
#include "platform/kits/fps/ItemDefinitions.h"
#include "platform/kits/fps/WeaponHandler.h"
#include "platform/object/Fields.h"
#include "platform/render/Camera.h"

namespace platform {

void Weapon::Load(Fields& f) {
    std::string item;
    if (!f.Get("item", item)) return;
    try {
        definition = f.engine().Get<ItemDefinitions>().Find(item);
    } catch (const DataError& e) {
        f.Fail("item", e.what());
    }
    if (!definition) f.Fail("item", "no kit item \"" + item + "\"");
    if (!definition->isWeapon()) f.Fail("item", "\"" + item + "\" is not a weapon");
}

WeaponHandler* Weapon::handler() const { return gameObject().GetComponentInParent<WeaponHandler>(); }

PlayerEventHub* Weapon::hub() const {
    WeaponHandler* h = handler();
    return h ? h->hub() : nullptr;
}

Inventory* Weapon::inventory() const {
    WeaponHandler* h = handler();
    return h ? h->inventory() : nullptr;
}

bool Weapon::isReady() const {
    const WeaponHandler* h = handler();
    return definition && h && h->currentWeapon() == definition && h->isReady() && isActiveAndEnabled();
}

Transform& Weapon::aim() const {
    if (const WeaponHandler* h = handler()) {
        if (Camera* cam = h->camera()) return cam->transform();
    }
    return transform();
}

} // namespace platform
