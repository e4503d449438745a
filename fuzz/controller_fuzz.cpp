// Arbitrary bytes as an animator controller file, played on a rig: nothing may crash.
#include "engine/anim/animator.h"
#include "engine/anim/controller_file.h"
#include "engine/anim/rig/humanoid.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "fuzz_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // A static initialiser runs once per process, so logging is switched off on the first input
    // only.
    static bool quiet = (engine::Log::setConsoleEnabled(false), true);
    (void)quiet;
    auto path = writeFuzzFile(data, size, "fuzz.controller.json");
    engine::ControllerLoadResult result = engine::loadAnimatorController(path.string());
    if (!result.controller) return 0;
    engine::Runtime rt;
    engine::SceneObject* o = rt.createObject("Character");
    engine::buildHumanoidSkeleton(rt, o->transform());
    auto* animator = o->addComponent<engine::Animator>();
    animator->setController(result.controller);
    // The names are fixed while the controller comes from the input, so it may lack these
    // parameters or declare them with another type; the setters have to cope with both.
    animator->setTrigger("Bash");
    animator->setFloat("Idle", 0.5f);
    rt.runFrames(5, 0.05f);
    return 0;
}
