// Until the game's scenes exist, the program runs a small demo scene headless and prints its
// log: objects are created and started, a routine of frames runs, one object is destroyed at
// the end of a frame and the scene is reloaded while a survivor stays.
#include <string>

#include "engine/core/log.h"
#include "engine/core/runtime.h"

namespace {

class Spinner : public engine::Component {
public:
    void onCreate() override { engine::Log::info("created " + object().name()); }
    void onStart() override { engine::Log::info("started " + object().name()); }
    void onUpdate() override { transform().rotate({0, 90.0f * time().deltaTime, 0}); }
    void onDestroy() override {
        engine::Log::info("destroyed " + object().name() + " at yaw " +
                          std::to_string(static_cast<int>(transform().eulerAngles().y)));
    }
};

void buildDemo(engine::Scene& scene) {
    for (const char* name : {"Floor", "Player", "Hunter"}) {
        scene.createObject(name)->addComponent<Spinner>();
    }
}

}  // namespace

int main() {
    engine::Runtime rt;
    rt.setBuildList({{"Demo", "", buildDemo}});
    rt.loadSceneNow(0);
    engine::SceneObject* keeper = rt.createObject("System");
    keeper->surviveSceneLoads();
    rt.runFrames(30, 1.0f / 30.0f);
    rt.destroy(rt.find("Hunter"));
    rt.frame(1.0f / 30.0f);
    engine::Log::info("reloading the scene");
    rt.reloadActiveScene();
    rt.frame(1.0f / 30.0f);
    engine::Log::info("survivor kept: " + std::string(rt.find("System") ? "yes" : "no"));
    engine::Log::info("frames: " + std::to_string(rt.time().frameCount) +
                      ", scene loads: " + std::to_string(rt.sceneLoadCount()));
    return 0;
}
