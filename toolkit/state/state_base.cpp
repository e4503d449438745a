/*
 * Gives states a default routine; the lone co_return makes it a coroutine.
 */
#include "toolkit/state/state_base.h"

namespace Tamsel {

engine::Routine StateBase::StateRoutine() {
    co_return;
}

}  // namespace Tamsel
