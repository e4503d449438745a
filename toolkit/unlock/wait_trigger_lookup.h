#pragma once
#include "engine/core/component.h"
#include "engine/physics/collider.h"
#include "engine/physics/layers.h"
#include "toolkit/core/interface_ref.h"
#include "toolkit/core/world_extensions.h"
#include "toolkit/unlock/wait_trigger_interfaces.h"

// Lookups every wait trigger makes.
namespace Tamsel::WaitTriggerLookup {

// The receiver on the target object, or on the trigger's own object without a target.
inline InterfaceRef<IWaitTrigger> Receiver(engine::Component& self, engine::Transform* target) {
    return InterfaceRef<IWaitTrigger>::On(target ? &target->object() : &self.object());
}

inline InterfaceRef<IWaitTriggerUI> Display(engine::Transform* ui) {
    return InterfaceRef<IWaitTriggerUI>::On(ui ? &ui->object() : nullptr);
}

// The person of a collider on the layers; nothing for any other collider.
inline IWaitTriggerPerson* Person(engine::LayerMask layer, engine::Collider& other) {
    if (!TamselExtensions::CompareLayer(layer, other)) return nullptr;
    return other.object().getComponent<IWaitTriggerPerson>();
}

}  // namespace Tamsel::WaitTriggerLookup
