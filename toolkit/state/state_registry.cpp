/*
 * Holds the two state tables as function-local statics, each built on first use, so a registrar
 * that runs during static initialisation in another source finds its table ready.
 */
#include "toolkit/state/state_registry.h"

namespace Tamsel {

StateRegistry& StateRegistry::toolkit() {
    static StateRegistry r;
    return r;
}

StateRegistry& StateRegistry::game() {
    static StateRegistry r;
    return r;
}

}  // namespace Tamsel
