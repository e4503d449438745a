/*
 * Implements the graph's dynamic value: its type, its typed readers, its log text and the rules
 * for which types may feed which. The type is worked out from the stored alternative and from
 * whether a handle still refers to something, so it can turn to None without the value being
 * touched. Readers return an empty optional or null on a mismatch instead of failing. Their
 * conversions and the `convertible` table describe the same families of types and need to be
 * changed together.
 */
#include "engine/graph/value.h"

#include <cstdio>

#include "engine/core/transform.h"

namespace engine::graph {

const char* valueTypeName(ValueType t) {
    switch (t) {
        case ValueType::None:
            return "nothing";
        case ValueType::Bool:
            return "bool";
        case ValueType::Int:
            return "int";
        case ValueType::Float:
            return "float";
        case ValueType::String:
            return "string";
        case ValueType::Vec2:
            return "vector2";
        case ValueType::Vec3:
            return "vector3";
        case ValueType::Vec4:
            return "vector4";
        case ValueType::Object:
            return "object";
        case ValueType::Component:
            return "component";
        case ValueType::List:
            return "list";
        case ValueType::Wait:
            return "wait";
        case ValueType::Routine:
            return "routine";
        case ValueType::Enumerator:
            return "enumerator";
        case ValueType::Any:
            return "any";
    }
    // Reached only by a number outside the enumerators, since the switch covers them all.
    return "?";
}

Value::Value(Transform* t) {
    // A null transform leaves the variant in its first, empty alternative.
    if (t) v_ = Handle<SceneObject>(&t->object());
}

ValueType Value::type() const {
    // The case numbers are positions in the variant declared in value.h. Inserting or reordering
    // an alternative there means renumbering these cases and the std::get calls below.
    switch (v_.index()) {
        case 0:
            return ValueType::None;
        case 1:
            return ValueType::Bool;
        case 2:
            return ValueType::Int;
        case 3:
            return ValueType::Float;
        case 4:
            return ValueType::String;
        case 5:
            return ValueType::Vec2;
        case 6:
            return ValueType::Vec3;
        case 7:
            return ValueType::Vec4;
        // A destroyed object or component is nothing.
        case 8:
            return std::get<8>(v_) ? ValueType::Object : ValueType::None;
        case 9:
            return std::get<9>(v_) ? ValueType::Component : ValueType::None;
        case 10:
            return ValueType::List;
        case 11:
            return ValueType::Wait;
        case 12:
            return ValueType::Routine;
        case 13:
            // A null enumerator pointer counts as nothing too. Lists and waits need no such test,
            // because their constructors always allocate one.
            return std::get<13>(v_) ? ValueType::Enumerator : ValueType::None;
    }
    return ValueType::None;
}

// Strict: the int 1 is not read as true.
std::optional<bool> Value::asBool() const {
    if (auto* b = std::get_if<bool>(&v_)) return *b;
    return std::nullopt;
}

std::optional<int> Value::asInt() const {
    if (auto* i = std::get_if<int>(&v_)) return *i;
    // The cast drops the fraction towards zero: 2.9 gives 2 and -2.9 gives -2.
    if (auto* f = std::get_if<float>(&v_)) return static_cast<int>(*f);
    return std::nullopt;
}

std::optional<float> Value::asFloat() const {
    if (auto* f = std::get_if<float>(&v_)) return *f;
    if (auto* i = std::get_if<int>(&v_)) return static_cast<float>(*i);
    return std::nullopt;
}

// Points into this value, so it must not be used after the value is changed or destroyed.
const std::string* Value::asString() const {
    return std::get_if<std::string>(&v_);
}

std::optional<Vec2> Value::asVec2() const {
    if (auto* v = std::get_if<Vec2>(&v_)) return *v;
    // Drops z; the reverse conversion in asVec3 fills in 0, so (1, 2, 3) passed through a Vec2
    // comes back as (1, 2, 0).
    if (auto* v = std::get_if<Vec3>(&v_)) return Vec2(v->x, v->y);
    return std::nullopt;
}

std::optional<Vec3> Value::asVec3() const {
    if (auto* v = std::get_if<Vec3>(&v_)) return *v;
    if (auto* v = std::get_if<Vec2>(&v_)) return Vec3(v->x, v->y, 0);
    return std::nullopt;
}

// Shorter vectors are not widened, as there is no agreed fourth component to give them.
std::optional<Vec4> Value::asVec4() const {
    if (auto* v = std::get_if<Vec4>(&v_)) return *v;
    return std::nullopt;
}

// A component value answers with the object it sits on. Null covers both a value of another type
// and a handle whose target is gone.
SceneObject* Value::object() const {
    if (auto* h = std::get_if<Handle<SceneObject>>(&v_)) return h->get();
    if (auto* h = std::get_if<Handle<Component>>(&v_)) {
        if (Component* c = h->get()) return &c->object();
    }
    return nullptr;
}

Transform* Value::transform() const {
    SceneObject* o = object();
    return o ? &o->transform() : nullptr;
}

// Answers only for a value that holds a component. The templated overload goes further and
// searches the object for one.
Component* Value::component() const {
    if (auto* h = std::get_if<Handle<Component>>(&v_)) return h->get();
    return nullptr;
}

// The list is shared by copies of the value, so the pointer lasts as long as one of them holds it.
const Value::List* Value::list() const {
    if (auto* l = std::get_if<std::shared_ptr<const List>>(&v_)) return l->get();
    return nullptr;
}

const WaitInstruction* Value::wait() const {
    if (auto* w = std::get_if<std::shared_ptr<const WaitInstruction>>(&v_)) return w->get();
    return nullptr;
}

const RoutineHandle* Value::routine() const {
    return std::get_if<RoutineHandle>(&v_);
}

// Hands out the shared enumerator, not a copy: stepping it moves the position for every value that
// holds it.
std::shared_ptr<Enumerator> Value::enumerator() const {
    if (auto* e = std::get_if<std::shared_ptr<Enumerator>>(&v_)) return *e;
    return nullptr;
}

std::string Value::describe() const {
    char buf[96];
    // Switching on type() and not on the stored index means a dead handle lands in the default
    // case as "nothing", so object() is not null in the cases that use it.
    switch (type()) {
        case ValueType::Bool:
            return *asBool() ? "true" : "false";
        case ValueType::Int:
            return std::to_string(std::get<int>(v_));
        case ValueType::Float:
            // %g drops trailing zeros, so the float 2.0 prints as "2", just like an int.
            std::snprintf(buf, sizeof buf, "%g", std::get<float>(v_));
            return buf;
        case ValueType::String:
            return "\"" + *asString() + "\"";
        case ValueType::Object:
            return "object '" + object()->name() + "'";
        case ValueType::Component:
            return "a component of '" + object()->name() + "'";
        case ValueType::List:
            return "a list of " + std::to_string(list()->size());
        default:
            return valueTypeName(type());
    }
}

namespace {
// Starts before the first value, so moveNext has to be called once before current gives anything.
// For two values it returns true, true, then false, and current is nothing again.
class ListEnumerator final : public Enumerator {
  public:
    explicit ListEnumerator(Value::List values) : values_(std::move(values)) {}
    bool moveNext() override { return ++index_ < values_.size(); }
    Value current() const override { return index_ < values_.size() ? values_[index_] : Value(); }

  private:
    Value::List values_;
    // The largest size_t, which the first increment wraps round to 0.
    size_t index_ = static_cast<size_t>(-1);
};
}  // namespace

std::shared_ptr<Enumerator> enumerate(Value::List values) {
    return std::make_shared<ListEnumerator>(std::move(values));
}

// Judges by type alone, before a value is known. Object to Component is therefore allowed although
// the object may lack the wanted component, which shows only when the value is read. Bool, String
// and Vec4 match only themselves and Any.
bool convertible(ValueType from, ValueType to) {
    if (from == to || from == ValueType::Any || to == ValueType::Any) return true;
    auto numeric = [](ValueType t) { return t == ValueType::Int || t == ValueType::Float; };
    auto objectLike = [](ValueType t) {
        return t == ValueType::Object || t == ValueType::Component;
    };
    auto vector = [](ValueType t) { return t == ValueType::Vec2 || t == ValueType::Vec3; };
    return (numeric(from) && numeric(to)) || (objectLike(from) && objectLike(to)) ||
           (vector(from) && vector(to));
}

}  // namespace engine::graph
