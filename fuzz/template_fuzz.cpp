// Loads arbitrary bytes as an object template and instantiates it twice: nothing may crash,
// hang or leak, whatever the file says.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/assets/assets.h"
#include "engine/assets/object_template.h"
#include "engine/assets/registrar.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"

using namespace engine;

namespace {

// The names that text can use for these values are given by kMood below, so a new value needs an
// entry there too.
enum class FuzzMood { Calm, Angry, Scared };

struct FuzzSetting {
    float speed = 1;
    std::vector<int> steps;
};

// An element of FuzzBody's levelList. Since an entry can carry a template, creating one body can
// instantiate further objects from inside onCreate.
struct FuzzEntry {
    std::string levelname;
    std::shared_ptr<const ObjectTemplate> levelTemplate;
    int seed = 0;
    Handle<Transform> spot;
};

// Every kind of field, so that the fuzzer reaches every reader.
class FuzzBody : public Component {
  public:
    int count = 0;
    uint8_t small = 0;
    float speed = 0;
    bool flag = false;
    std::string label;
    Vec2 v2{0};
    Vec3 v3{0};
    Color tint{1};
    Quat turn = identityQuat();
    FuzzMood mood = FuzzMood::Calm;
    std::vector<int> numbers;
    std::array<float, 3> triple{};
    std::vector<FuzzEntry> levelList;
    Handle<SceneObject> target;
    Handle<Transform> pivot;
    Handle<FuzzBody> other;
    std::vector<Handle<FuzzBody>> others;
    std::shared_ptr<const FuzzSetting> setting;

    // Touches what the fields point at, as game code would.
    void onCreate() override {
        // Each handle is tested first because the input may leave it empty.
        if (other) other->count += 1;
        if (pivot) pivot->setLocalPosition(v3);
        for (auto& e : levelList) {
            // An entry whose template reports 63 objects is instantiated under this body, while
            // one reporting 64 is skipped, which limits what a single entry can ask for.
            if (e.levelTemplate && e.levelTemplate->objectCount() < 64) {
                e.levelTemplate->instantiate(runtime(), &transform());
            }
        }
    }
};

// This and the registrars below are namespace-scope constants, so they are built during static
// initialisation, before the first input is loaded.
const EnumRegistrar<FuzzMood> kMood("FuzzMood", {{"Calm", FuzzMood::Calm},
                                                 {"Angry", FuzzMood::Angry},
                                                 {"Scared", FuzzMood::Scared}});
const auto kSetting = Registrar<FuzzSetting>("FuzzSetting")
                          .field("speed", &FuzzSetting::speed)
                          .field("steps", &FuzzSetting::steps);
const auto kEntry = Registrar<FuzzEntry>("FuzzEntry")
                        .field("levelname", &FuzzEntry::levelname)
                        .field("levelTemplate", &FuzzEntry::levelTemplate)
                        .field("seed", &FuzzEntry::seed)
                        .field("spot", &FuzzEntry::spot);
// A field is tied to its text name only through this chain, so a member added to FuzzBody needs a
// line here as well.
const auto kBody = Registrar<FuzzBody>("FuzzBody")
                       .field("count", &FuzzBody::count)
                       .field("small", &FuzzBody::small)
                       .field("speed", &FuzzBody::speed)
                       .field("flag", &FuzzBody::flag)
                       .field("label", &FuzzBody::label)
                       .field("v2", &FuzzBody::v2)
                       .field("v3", &FuzzBody::v3)
                       .field("tint", &FuzzBody::tint)
                       .field("turn", &FuzzBody::turn)
                       .field("mood", &FuzzBody::mood)
                       .field("numbers", &FuzzBody::numbers)
                       .field("triple", &FuzzBody::triple)
                       .field("levelList", &FuzzBody::levelList)
                       .field("target", &FuzzBody::target)
                       .field("pivot", &FuzzBody::pivot)
                       .field("other", &FuzzBody::other)
                       .field("others", &FuzzBody::others)
                       .field("setting", &FuzzBody::setting);

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // A function-local static runs its initialiser once, so the console is switched off on the
    // first input and stays untouched on later calls.
    static const bool quiet = [] {
        Log::setConsoleEnabled(false);
        return true;
    }();
    (void)quiet;
    // A fresh runtime for every input keeps objects made by one from reaching the next. It is
    // declared before the template, so it outlives it.
    Runtime rt;
    Assets& assets = rt.system<Assets>();
    assets.setRoot(FUZZ_DATA_DIR);
    // The bytes carry no terminating zero, so the view takes its length from size. It copies
    // nothing and is valid only during this call.
    std::string_view text(reinterpret_cast<const char*>(data), size);
    // A null result means that the text gave no template, and the input ends there.
    if (auto t = assets.templateFromText(text, "fuzz.json")) {
        SceneObject* a = t->instantiate(rt);
        // The second copy takes the other path: explicit position, a turn of 90 degrees and the
        // first copy as parent, or no parent if the first came back null.
        t->instantiate(rt, Vec3(1, 2, 3), quatFromEuler({0, 90, 0}), a ? &a->transform() : nullptr);
        rt.frame(0.02f);
    }
    return 0;
}
