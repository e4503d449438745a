/*
 * Draws one element of a list when the graph evaluates the output: define registers the input and
 * a callback that reads it, checks it and picks an index.
 */
#include "toolkit/flow/list_random.h"

#include "engine/core/random.h"
#include "engine/graph/flow.h"
#include "engine/graph/node_registry.h"

namespace Tamsel {

void ListRandom::define(engine::graph::NodeSetup& setup) {
    using engine::graph::Value;
    list_ = setup.valueInput("list", engine::graph::ValueType::List);
    setup.valueOutput("one", engine::graph::ValueType::Any,
                      [this](engine::graph::Flow& f) -> Value {
                          Value v = f.value(list_);
                          // The pointer comes from v, so v stays a named local while it is used.
                          const Value::List* list = v.list();
                          if (!list || list->empty()) {
                              f.error(*this, "needs a non-empty list, got " + v.describe());
                              return {};
                          }
                          // The size must be an excluded upper bound: three elements allow indices
                          // 0 to 2.
                          return (*list)[static_cast<size_t>(
                              engine::Random::range(0, static_cast<int>(list->size())))];
                      });
}

namespace {
const engine::graph::NodeRegistrar<ListRandom> kRegistered("ListRandom");
}  // namespace

}  // namespace Tamsel
