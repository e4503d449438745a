#pragma once
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <variant>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/graph/wait_instruction.h"
#include "engine/routine/routine.h"

namespace engine::graph {

class Enumerator;

// What a value port carries. Any accepts every type.
enum class ValueType {
    None,
    Bool,
    Int,
    Float,
    String,
    Vec2,
    Vec3,
    Vec4,  // also colours
    Object,
    Component,
    List,
    Wait,
    Routine,
    Enumerator,
    Any
};
const char* valueTypeName(ValueType t);

// A value moving through a graph. Scene objects and components are held by handle, so a
// value that outlives its object reads as nothing; transforms travel as their object.
class Value {
  public:
    using List = std::vector<Value>;

    Value() = default;
    Value(std::nullptr_t) {}
    Value(bool b) : v_(b) {}
    Value(int i) : v_(i) {}
    Value(float f) : v_(f) {}
    Value(double d) : v_(static_cast<float>(d)) {}
    Value(const char* s) : v_(std::string(s)) {}
    Value(std::string s) : v_(std::move(s)) {}
    Value(Vec2 v) : v_(v) {}
    Value(Vec3 v) : v_(v) {}
    Value(Vec4 v) : v_(v) {}
    Value(SceneObject* o) : v_(Handle<SceneObject>(o)) {}
    Value(Transform* t);
    template <class C, class = std::enable_if_t<std::is_base_of_v<Component, C>>>
    Value(C* c) : v_(Handle<Component>(static_cast<Component*>(c))) {}
    Value(List list) : v_(std::make_shared<const List>(std::move(list))) {}
    Value(WaitInstruction w) : v_(std::make_shared<const WaitInstruction>(std::move(w))) {}
    Value(RoutineHandle r) : v_(std::move(r)) {}
    Value(std::shared_ptr<Enumerator> e) : v_(std::move(e)) {}

    ValueType type() const;
    bool isNone() const { return type() == ValueType::None; }

    // Readers. Each gives nothing (or false, 0, "") for a value of another type; numbers
    // convert between int and float, objects and components into each other.
    std::optional<bool> asBool() const;
    std::optional<int> asInt() const;
    std::optional<float> asFloat() const;
    const std::string* asString() const;
    std::optional<Vec2> asVec2() const;
    std::optional<Vec3> asVec3() const;
    std::optional<Vec4> asVec4() const;
    SceneObject* object() const;
    Transform* transform() const;
    Component* component() const;
    template <class C>
    C* component() const {
        if (Component* c = component()) {
            if (C* t = dynamic_cast<C*>(c)) return t;
        }
        SceneObject* o = object();
        return o ? o->getComponent<C>() : nullptr;
    }
    const List* list() const;
    const WaitInstruction* wait() const;
    const RoutineHandle* routine() const;
    std::shared_ptr<Enumerator> enumerator() const;

    // Short text for log lines: "true", "3", "\"Level 2\"", "object 'Page'".
    std::string describe() const;

  private:
    std::variant<std::monostate, bool, int, float, std::string, Vec2, Vec3, Vec4,
                 Handle<SceneObject>, Handle<Component>, std::shared_ptr<const List>,
                 std::shared_ptr<const WaitInstruction>, RoutineHandle, std::shared_ptr<Enumerator>>
        v_;
};

// A sequence a graph can step through: each step gives a value to wait on.
class Enumerator {
  public:
    virtual ~Enumerator() = default;
    virtual bool moveNext() = 0;
    virtual Value current() const = 0;
};

// The values of a list, one per step.
std::shared_ptr<Enumerator> enumerate(Value::List values);

// Whether a value of type `from` may feed a port of type `to`.
bool convertible(ValueType from, ValueType to);

}  // namespace engine::graph
