/*
 * Activates one randomly chosen child at start-up; the others keep the state they have, and an
 * object without children is left alone.
 */
#include "toolkit/props/random_active_child.h"

#include "engine/assets/registrar.h"
#include "engine/core/random.h"

namespace Tamsel {

static const auto kRegistration = engine::Registrar<RandomActiveChild>("RandomActiveChild");

void RandomActiveChild::onStart() {
    const int count = transform().childCount();
    if (count == 0) return;
    transform().child(engine::Random::range(0, count))->object().setActive(true);
}

}  // namespace Tamsel
