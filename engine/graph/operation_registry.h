/*
 * Wraps C++ functions so that they can be looked up by name and called with graph values. An
 * OperationRegistrar deduces the parameter and result types from a function pointer, has the
 * signature described, hides the typed call behind `invoke` and adds the result to the one
 * registry. To run an operation, a caller finds it by name, gets the component from `findOwner` if
 * it is a member operation, and hands that and the arguments to `invoke`. The argument count and
 * every conversion are checked before the function runs.
 */
#pragma once
#include <functional>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/graph/value_traits.h"

namespace engine::graph {

// An operation graphs may call by name ("PlayerController.BornNewPlayer"): a member function
// of a component, called on that component of the target object, or a free function.
struct Operation {
    std::string name;
    std::vector<ValueType> parameters;
    std::vector<std::string> parameterNames;  // the call node's input ports
    // Stays None for functions returning void.
    ValueType result = ValueType::None;
    // Member operations: the component of the object to call, or null when it has none.
    std::function<Component*(SceneObject&)> findOwner;
    // Converts the arguments and calls; a bad argument leaves `error` set and calls nothing.
    std::function<Value(Component* self, std::span<const Value> args, std::string& error)> invoke;

    // Registration fills findOwner for member functions only, so its presence tells the two kinds
    // apart.
    bool isMember() const { return static_cast<bool>(findOwner); }
};

class OperationRegistry {
  public:
    static OperationRegistry& instance();
    // A second registration of a name is reported and ignored.
    void add(Operation op);
    // Null for an unknown name. Map entries do not move, so the pointer stays good when more
    // operations are added.
    const Operation* find(std::string_view name) const;

  private:
    // The transparent comparison lets find take a string_view without building a string.
    std::map<std::string, Operation, std::less<>> operations_;
};

namespace detail {

template <class... A, size_t... I>
bool convertArguments(std::span<const Value> args,
                      std::tuple<std::optional<std::decay_t<A>>...>& out, std::string& error,
                      std::index_sequence<I...>) {
    bool ok = true;
    // A function without parameters expands the fold below to nothing and leaves this lambda
    // unused.
    [[maybe_unused]] auto one = [&](auto& slot, size_t i, ValueType type) {
        using T = typename std::decay_t<decltype(slot)>::value_type;
        slot = ValueTraitsOf<T>::from(args[i]);
        if (!slot && ok) {
            error = "argument " + std::to_string(i) + " expects a " + valueTypeName(type) +
                    ", got " + args[i].describe();
            ok = false;
        }
    };
    (one(std::get<I>(out), I, ValueTraitsOf<A>::type), ...);
    return ok;
}

// Both a void call and a failed one return an empty value, so only `error` tells them apart. It is
// written on failure and not cleared on success, so the caller should pass it in empty.
template <class R, class... A, class Call>
Value callWith(std::span<const Value> args, std::string& error, Call&& call) {
    if (args.size() != sizeof...(A)) {
        error = "takes " + std::to_string(sizeof...(A)) + " arguments, got " +
                std::to_string(args.size());
        return {};
    }
    // Decayed types give each argument its own storage: a `const std::string&` parameter is bound
    // to a std::string held here until the call returns.
    std::tuple<std::optional<std::decay_t<A>>...> converted;
    if (!convertArguments<A...>(args, converted, error, std::index_sequence_for<A...>{})) return {};
    return std::apply(
        [&](auto&... slot) -> Value {
            if constexpr (std::is_void_v<R>) {
                call(*slot...);
                return {};
            } else {
                return ValueTraitsOf<R>::to(call(*slot...));
            }
        },
        converted);
}

// Builds the part of an operation that follows from its signature; the caller still has to set
// `invoke`, and `findOwner` for members.
template <class R, class... A>
Operation describe(std::string name, std::vector<std::string> names) {
    Operation op;
    op.name = std::move(name);
    op.parameters = {ValueTraitsOf<A>::type...};
    // Missing names are filled in by position and surplus ones cut off: three parameters with only
    // "speed" given become "speed", "argument_1", "argument_2".
    for (size_t i = names.size(); i < sizeof...(A); ++i)
        names.push_back("argument_" + std::to_string(i));
    names.resize(sizeof...(A));
    op.parameterNames = std::move(names);
    if constexpr (!std::is_void_v<R>) op.result = ValueTraitsOf<R>::type;
    return op;
}

}  // namespace detail

// Registers an operation from a static object beside the class:
//
//     static const engine::graph::OperationRegistrar kBorn("PlayerController.BornNewPlayer",
//                                                          &PlayerController::BornNewPlayer);
//
// Parameter names become the call node's input ports ("argument_0"... when not given).
class OperationRegistrar {
  public:
    template <class C, class R, class... A>
    OperationRegistrar(std::string name, R (C::*fn)(A...),
                       std::vector<std::string> parameterNames = {}) {
        // The lambda hides the member pointer and its constness, so both member overloads share
        // registerMember.
        registerMember<C, R, A...>(std::move(name), std::move(parameterNames),
                                   [fn](C& self, auto&&... a) -> R {
                                       return (self.*fn)(std::forward<decltype(a)>(a)...);
                                   });
    }
    template <class C, class R, class... A>
    OperationRegistrar(std::string name, R (C::*fn)(A...) const,
                       std::vector<std::string> parameterNames = {}) {
        registerMember<C, R, A...>(std::move(name), std::move(parameterNames),
                                   [fn](C& self, auto&&... a) -> R {
                                       return (self.*fn)(std::forward<decltype(a)>(a)...);
                                   });
    }
    template <class R, class... A>
    OperationRegistrar(std::string name, R (*fn)(A...),
                       std::vector<std::string> parameterNames = {}) {
        Operation op = detail::describe<R, A...>(std::move(name), std::move(parameterNames));
        // A free function has no owner, so the component argument is ignored.
        op.invoke = [fn](Component*, std::span<const Value> args, std::string& error) {
            return detail::callWith<R, A...>(args, error, fn);
        };
        OperationRegistry::instance().add(std::move(op));
    }

  private:
    template <class C, class R, class... A, class Call>
    static void registerMember(std::string name, std::vector<std::string> names, Call call) {
        static_assert(std::is_base_of_v<Component, C>, "member operations belong to components");
        Operation op = detail::describe<R, A...>(std::move(name), std::move(names));
        // C is known only here, so the component lookup is stored with the operation for callers
        // that see just a SceneObject.
        op.findOwner = [](SceneObject& o) -> Component* { return o.getComponent<C>(); };
        op.invoke = [call](Component* self, std::span<const Value> args, std::string& error) {
            C& target = *dynamic_cast<C*>(self);
            return detail::callWith<R, A...>(args, error,
                                             [&](auto&&... a) -> R { return call(target, a...); });
        };
        OperationRegistry::instance().add(std::move(op));
    }
};

}  // namespace engine::graph
