/*
 * Maps C++ types to graph values and back at compile time, with one specialization for each
 * supported type or family of types. `from` returns an empty optional for a mismatch, which
 * callers can tell apart from a valid false, 0 or null. `to` relies on Value's converting
 * constructors. A type without a specialization does not compile, so supporting a new one starts
 * here.
 */
#pragma once
#include <optional>
#include <string>
#include <type_traits>

#include "engine/graph/value.h"

namespace engine::graph {

// How a C++ type travels as a graph value: its port type, reading it from a value (nothing
// when the value has another type) and making a value of it. Operations and typed port reads
// go through this.
template <class T, class = void>
struct ValueTraits;

// Takes whatever comes, nothing included, so `from` cannot fail here.
template <>
struct ValueTraits<Value> {
    static constexpr ValueType type = ValueType::Any;
    static std::optional<Value> from(const Value& v) { return v; }
    static Value to(Value v) { return v; }
};
// Numbers are a mismatch, because asBool does not convert them.
template <>
struct ValueTraits<bool> {
    static constexpr ValueType type = ValueType::Bool;
    static std::optional<bool> from(const Value& v) { return v.asBool(); }
    static Value to(bool b) { return b; }
};
// Accepts floats as well, cut towards zero: 2.9 arrives as 2.
template <>
struct ValueTraits<int> {
    static constexpr ValueType type = ValueType::Int;
    static std::optional<int> from(const Value& v) { return v.asInt(); }
    static Value to(int i) { return i; }
};
template <>
struct ValueTraits<float> {
    static constexpr ValueType type = ValueType::Float;
    static std::optional<float> from(const Value& v) { return v.asFloat(); }
    static Value to(float f) { return f; }
};
// Copies the text out, so the result does not depend on the value it was read from.
template <>
struct ValueTraits<std::string> {
    static constexpr ValueType type = ValueType::String;
    static std::optional<std::string> from(const Value& v) {
        if (const std::string* s = v.asString()) return *s;
        return std::nullopt;
    }
    static Value to(std::string s) { return s; }
};
// Accepts a Vec3 too and drops its z.
template <>
struct ValueTraits<Vec2> {
    static constexpr ValueType type = ValueType::Vec2;
    static std::optional<Vec2> from(const Value& v) { return v.asVec2(); }
    static Value to(Vec2 x) { return x; }
};
// Accepts a Vec2 too, with z set to 0.
template <>
struct ValueTraits<Vec3> {
    static constexpr ValueType type = ValueType::Vec3;
    static std::optional<Vec3> from(const Value& v) { return v.asVec3(); }
    static Value to(Vec3 x) { return x; }
};
template <>
struct ValueTraits<Vec4> {
    static constexpr ValueType type = ValueType::Vec4;
    static std::optional<Vec4> from(const Value& v) { return v.asVec4(); }
    static Value to(Vec4 x) { return x; }
};
// Object-like pointers read as null from nothing: an unset object port is not an error.
template <>
struct ValueTraits<SceneObject*> {
    static constexpr ValueType type = ValueType::Object;
    static std::optional<SceneObject*> from(const Value& v) {
        // There are three outcomes: nothing, or a destroyed object, gives an optional holding
        // null; a live object or component gives its object; something else, such as the int 3,
        // gives an empty optional, which is a mismatch.
        if (v.isNone() || v.object()) return v.object();
        return std::nullopt;
    }
    static Value to(SceneObject* o) { return o; }
};
// Transforms have no port type of their own: they share Object and are looked up again from the
// object when read.
template <>
struct ValueTraits<Transform*> {
    static constexpr ValueType type = ValueType::Object;
    static std::optional<Transform*> from(const Value& v) {
        if (v.isNone() || v.object()) return v.transform();
        return std::nullopt;
    }
    static Value to(Transform* t) { return t; }
};
// Covers pointers to Component and to every class derived from it, so a new component class needs
// no specialization.
template <class C>
struct ValueTraits<C*, std::enable_if_t<std::is_base_of_v<Component, C>>> {
    static constexpr ValueType type = ValueType::Component;
    static std::optional<C*> from(const Value& v) {
        // The optional returned here is engaged and holds a null pointer; it is not an empty one.
        if (v.isNone()) return nullptr;
        // The held component is tried first, then its object is searched, so an object value or a
        // sibling component will do as long as the object has a C. Without one it is a mismatch,
        // not null.
        if (C* c = v.component<C>()) return c;
        return std::nullopt;
    }
    static Value to(C* c) { return c; }
};
// Copies the whole vector, so the receiver can change its list without touching the shared one.
template <>
struct ValueTraits<Value::List> {
    static constexpr ValueType type = ValueType::List;
    static std::optional<Value::List> from(const Value& v) {
        if (const Value::List* l = v.list()) return *l;
        return std::nullopt;
    }
    static Value to(Value::List l) { return l; }
};
template <>
struct ValueTraits<WaitInstruction> {
    static constexpr ValueType type = ValueType::Wait;
    static std::optional<WaitInstruction> from(const Value& v) {
        if (const WaitInstruction* w = v.wait()) return *w;
        return std::nullopt;
    }
    static Value to(WaitInstruction w) { return w; }
};
// Unlike the pointer types, nothing is a mismatch here and not an empty handle.
template <>
struct ValueTraits<RoutineHandle> {
    static constexpr ValueType type = ValueType::Routine;
    static std::optional<RoutineHandle> from(const Value& v) {
        if (const RoutineHandle* r = v.routine()) return *r;
        return std::nullopt;
    }
    static Value to(RoutineHandle r) { return r; }
};
// Copies the pointer only, so the receiver steps the same sequence as the value. A null enumerator
// is a mismatch.
template <>
struct ValueTraits<std::shared_ptr<Enumerator>> {
    static constexpr ValueType type = ValueType::Enumerator;
    static std::optional<std::shared_ptr<Enumerator>> from(const Value& v) {
        if (auto e = v.enumerator()) return e;
        return std::nullopt;
    }
    static Value to(std::shared_ptr<Enumerator> e) { return e; }
};

// Strips references and const first, so a `const std::string&` parameter finds the std::string
// traits.
template <class T>
using ValueTraitsOf = ValueTraits<std::remove_cvref_t<T>>;

}  // namespace engine::graph
