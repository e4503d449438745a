#include "engine/core/runtime.h"
#include "engine/graph/flow.h"
#include "engine/graph/node_registry.h"
#include "engine/graph/node_setup.h"
#include "engine/graph/scene_variables.h"

namespace engine::graph {
namespace {

// The variables of the machine's scene; a machine kept across scene loads uses the
// active scene's.
SceneVariables* variablesOf(const Flow& f) {
    SceneObject* self = f.self();
    if (!self) return nullptr;
    Runtime& rt = self->runtime();
    Scene& scene = &self->scene() == &rt.persistentScene() ? rt.activeScene() : self->scene();
    return &SceneVariables::of(scene);
}

// Sets the scene variable "name" to "value", which it also puts on "output".
class SetSceneVariable final : public Node {
  public:
    void define(NodeSetup& setup) override {
        setup.controlInput("enter", [this](Flow& f) {
            Value v = f.value(value_);
            if (SceneVariables* vars = variablesOf(f)) vars->set(f.get<std::string>(name_), v);
            f.set(output_, std::move(v));
            return exit_;
        });
        exit_ = setup.controlOutput("exit");
        name_ = setup.valueInput("name", std::string());
        value_ = setup.valueInput("value", ValueType::Any);
        output_ = setup.valueOutput("output", ValueType::Any);
    }

  private:
    ControlOutput exit_;
    ValueInput name_;
    ValueInput value_;
    ValueOutput output_;
};

// The scene variable "name" on "value" (nothing when it is not defined).
class GetSceneVariable final : public Node {
  public:
    void define(NodeSetup& setup) override {
        name_ = setup.valueInput("name", std::string());
        setup.valueOutput("value", ValueType::Any, [this](Flow& f) {
            SceneVariables* vars = variablesOf(f);
            return vars ? vars->get(f.get<std::string>(name_)) : Value();
        });
    }

  private:
    ValueInput name_;
};

const NodeRegistrar<SetSceneVariable> kSet("SetSceneVariable");
const NodeRegistrar<GetSceneVariable> kGet("GetSceneVariable");

}  // namespace
}  // namespace engine::graph
