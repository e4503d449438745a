#pragma once
#include "engine/core/enum_info.h"
#include "engine/graph/wait_node.h"

namespace Tamsel {

enum class YieldType : int { YieldInstruction = 0, Enumerator = 1, Coroutine = 2 };

// Graph wait node that waits on an arbitrary wait object by `type`: the wait on
// "instruction", the routine on "coroutine", or each value an enumerator on "enumerator"
// yields in turn; then "exit". Another type goes on at "exit" at once.
class YieldNode : public engine::graph::WaitNode {
  public:
    YieldType type = YieldType::YieldInstruction;

  protected:
    void defineWait(engine::graph::NodeSetup& setup) override;
    engine::Routine body(std::shared_ptr<engine::graph::Flow> flow) const override;

  private:
    engine::graph::ValueInput enumerator_;
    engine::graph::ValueInput instruction_;
    engine::graph::ValueInput coroutine_;
};

}  // namespace Tamsel

template <>
struct engine::EnumInfo<Tamsel::YieldType> {
    static constexpr std::string_view fullName = "Tamsel.YieldType";
    static constexpr engine::EnumEntry<Tamsel::YieldType> values[] = {
        {Tamsel::YieldType::YieldInstruction, "YieldInstruction"},
        {Tamsel::YieldType::Enumerator, "Enumerator"},
        {Tamsel::YieldType::Coroutine, "Coroutine"}};
};
