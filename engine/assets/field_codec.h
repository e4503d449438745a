#pragma once
#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <map>
#include <memory>
#include <string>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/assets/assets.h"
#include "engine/assets/read_context.h"
#include "engine/assets/type_registry.h"
#include "engine/core/handle.h"
#include "engine/core/math.h"

namespace engine {

// A prepared value of type T: assigns it, binding references through the binder.
template <class T>
using Setter = std::function<void(T&, const Binder&)>;

namespace codec_detail {
bool readInteger(const Json& j, int64_t min, int64_t max, int64_t& out, ReadContext& ctx);
bool readFloat(const Json& j, double& out, ReadContext& ctx);
bool readBool(const Json& j, bool& out, ReadContext& ctx);
bool readString(const Json& j, std::string& out, ReadContext& ctx);
bool readVec2(const Json& j, Vec2& out, ReadContext& ctx);
bool readVec3(const Json& j, Vec3& out, ReadContext& ctx);
bool readVec4(const Json& j, Vec4& out, ReadContext& ctx);
bool readQuat(const Json& j, Quat& out, ReadContext& ctx);
bool readEnum(const Json& j, std::type_index type, int64_t& out, ReadContext& ctx);
// The asset path of a reference; false (reported) when the value is not a string or null.
// An empty path means "no asset".
bool readAssetPath(const Json& j, std::string& out, ReadContext& ctx);
bool isEmptyReference(const Json& j);
// True when every number in the value (the value itself, or the elements of a list or an
// object one level down) lies within [lo, hi]; reports the first that does not.
bool numbersWithin(const Json& j, double lo, double hi, ReadContext& ctx);

template <class T>
Setter<T> assign(T value) {
    return [value = std::move(value)](T& target, const Binder&) { target = value; };
}
}  // namespace codec_detail

// How values of a member type are read from JSON. Every codec has
//   static constexpr FieldKind kind;
//   static Setter<T> prepare(const Json& value, ReadContext& ctx);   // empty = bad value
// The primary template reads registered records; specialise it for a type of your own, or
// derive from PlainCodec for plain values.
template <class T, class Enable = void>
struct FieldCodec {
    static_assert(std::is_class_v<T> && std::is_default_constructible_v<T>,
                  "no field reader for this member type: give the field a custom reader");
    static constexpr FieldKind kind = FieldKind::Record;
    static Setter<T> prepare(const Json& j, ReadContext& ctx) {
        ErasedSetter set = prepareRecord(typeid(T), j, ctx);
        if (!set) return {};
        return [set = std::move(set)](T& target, const Binder& b) { set(&target, b); };
    }
};

// Codecs of plain values: Derived supplies static bool read(const Json&, T&, ReadContext&),
// which reports its own errors.
template <class T, class Derived>
struct PlainCodec {
    static Setter<T> prepare(const Json& j, ReadContext& ctx) {
        T value{};
        if (!Derived::read(j, value, ctx)) return {};
        return codec_detail::assign(std::move(value));
    }
};

template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>>
    : PlainCodec<T, FieldCodec<T>> {
    static constexpr FieldKind kind = FieldKind::Int;
    static bool read(const Json& j, T& out, ReadContext& ctx) {
        constexpr int64_t lo = static_cast<int64_t>(std::numeric_limits<T>::min());
        constexpr int64_t hi = std::numeric_limits<T>::max() > std::numeric_limits<int64_t>::max()
                                   ? std::numeric_limits<int64_t>::max()
                                   : static_cast<int64_t>(std::numeric_limits<T>::max());
        int64_t v = 0;
        if (!codec_detail::readInteger(j, lo, hi, v, ctx)) return false;
        out = static_cast<T>(v);
        return true;
    }
};

template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_floating_point_v<T>>> : PlainCodec<T, FieldCodec<T>> {
    static constexpr FieldKind kind = FieldKind::Float;
    static bool read(const Json& j, T& out, ReadContext& ctx) {
        double v = 0;
        if (!codec_detail::readFloat(j, v, ctx)) return false;
        if (std::abs(v) > static_cast<double>(std::numeric_limits<T>::max())) {
            ctx.error("number out of range");
            return false;
        }
        out = static_cast<T>(v);
        return true;
    }
};

template <>
struct FieldCodec<bool> : PlainCodec<bool, FieldCodec<bool>> {
    static constexpr FieldKind kind = FieldKind::Bool;
    static bool read(const Json& j, bool& out, ReadContext& ctx) {
        return codec_detail::readBool(j, out, ctx);
    }
};

template <>
struct FieldCodec<std::string> : PlainCodec<std::string, FieldCodec<std::string>> {
    static constexpr FieldKind kind = FieldKind::String;
    static bool read(const Json& j, std::string& out, ReadContext& ctx) {
        return codec_detail::readString(j, out, ctx);
    }
};

template <>
struct FieldCodec<Vec2> : PlainCodec<Vec2, FieldCodec<Vec2>> {
    static constexpr FieldKind kind = FieldKind::Vec2;
    static bool read(const Json& j, Vec2& out, ReadContext& ctx) {
        return codec_detail::readVec2(j, out, ctx);
    }
};

template <>
struct FieldCodec<Vec3> : PlainCodec<Vec3, FieldCodec<Vec3>> {
    static constexpr FieldKind kind = FieldKind::Vec3;
    static bool read(const Json& j, Vec3& out, ReadContext& ctx) {
        return codec_detail::readVec3(j, out, ctx);
    }
};

// Vec4 and Color are one type; either form is accepted.
template <>
struct FieldCodec<Vec4> : PlainCodec<Vec4, FieldCodec<Vec4>> {
    static constexpr FieldKind kind = FieldKind::Vec4;
    static bool read(const Json& j, Vec4& out, ReadContext& ctx) {
        return codec_detail::readVec4(j, out, ctx);
    }
};

template <>
struct FieldCodec<Quat> : PlainCodec<Quat, FieldCodec<Quat>> {
    static constexpr FieldKind kind = FieldKind::Quat;
    static bool read(const Json& j, Quat& out, ReadContext& ctx) {
        return codec_detail::readQuat(j, out, ctx);
    }
};

// Enums by their registered names (EnumRegistrar), or by a registered value.
template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_enum_v<T>>> : PlainCodec<T, FieldCodec<T>> {
    static constexpr FieldKind kind = FieldKind::Enum;
    static bool read(const Json& j, T& out, ReadContext& ctx) {
        int64_t v = 0;
        if (!codec_detail::readEnum(j, typeid(T), v, ctx)) return false;
        out = static_cast<T>(v);
        return true;
    }
};

// Lists keep their length: a bad element is reported and left at its default, so indices
// into the list stay what the file says.
template <class T>
struct FieldCodec<std::vector<T>> {
    static constexpr FieldKind kind = FieldKind::List;
    static Setter<std::vector<T>> prepare(const Json& j, ReadContext& ctx) {
        if (!j.is_array()) {
            ctx.error("expected a list");
            return {};
        }
        std::vector<Setter<T>> elements;
        elements.reserve(j.size());
        for (size_t i = 0; i < j.size(); ++i) {
            ReadContext::Scope scope(ctx, i);
            elements.push_back(FieldCodec<T>::prepare(j[i], ctx));
        }
        return [elements = std::move(elements)](std::vector<T>& target, const Binder& b) {
            target.assign(elements.size(), T{});
            for (size_t i = 0; i < elements.size(); ++i) {
                if (!elements[i]) continue;
                if constexpr (std::is_same_v<T, bool>) {
                    bool v = false;
                    elements[i](v, b);
                    target[i] = v;
                } else {
                    elements[i](target[i], b);
                }
            }
        };
    }
};

// Fixed arrays: up to N elements; the rest keep their defaults.
template <class T, size_t N>
struct FieldCodec<std::array<T, N>> {
    static constexpr FieldKind kind = FieldKind::List;
    static Setter<std::array<T, N>> prepare(const Json& j, ReadContext& ctx) {
        if (!j.is_array() || j.size() > N) {
            ctx.error("expected a list of at most " + std::to_string(N) + " elements");
            return {};
        }
        std::vector<Setter<T>> elements;
        for (size_t i = 0; i < j.size(); ++i) {
            ReadContext::Scope scope(ctx, i);
            elements.push_back(FieldCodec<T>::prepare(j[i], ctx));
        }
        return [elements = std::move(elements)](std::array<T, N>& target, const Binder& b) {
            for (size_t i = 0; i < elements.size(); ++i) {
                if (elements[i]) elements[i](target[i], b);
            }
        };
    }
};

// Tables keyed by text: a JSON object; a bad value is reported and its key left out.
template <class M>
struct MapCodec {
    using T = typename M::mapped_type;
    static constexpr FieldKind kind = FieldKind::Map;
    static Setter<M> prepare(const Json& j, ReadContext& ctx) {
        if (!j.is_object()) {
            ctx.error("expected an object of keys and values");
            return {};
        }
        std::vector<std::pair<std::string, Setter<T>>> entries;
        for (auto& [key, value] : j.items()) {
            ReadContext::Scope scope(ctx, key);
            if (Setter<T> set = FieldCodec<T>::prepare(value, ctx)) entries.emplace_back(key, set);
        }
        return [entries = std::move(entries)](M& target, const Binder& b) {
            target.clear();
            for (auto& [key, set] : entries) set(target[key], b);
        };
    }
};
template <class T>
struct FieldCodec<std::map<std::string, T>> : MapCodec<std::map<std::string, T>> {};
template <class T>
struct FieldCodec<std::unordered_map<std::string, T>>
    : MapCodec<std::unordered_map<std::string, T>> {};

// References to objects, transforms and components inside the same file.
template <class T>
struct FieldCodec<Handle<T>> {
    static constexpr FieldKind kind = std::is_same_v<T, SceneObject> ? FieldKind::ObjectRef
                                      : std::is_same_v<T, Transform> ? FieldKind::TransformRef
                                                                     : FieldKind::ComponentRef;
    static Setter<Handle<T>> prepare(const Json& j, ReadContext& ctx) {
        if (codec_detail::isEmptyReference(j)) return codec_detail::assign(Handle<T>());
        std::optional<LocalTarget> target = ctx.resolveLocal(j);
        if (!target) return {};
        return [t = *target, path = ctx.path()](Handle<T>& h, const Binder& b) {
            h = Handle<T>(b.resolve<T>(t, path));
        };
    }
};

// References to other assets by their path under the asset folder, loaded once and shared.
template <class T>
struct FieldCodec<std::shared_ptr<const T>> {
    static constexpr FieldKind kind = FieldKind::AssetRef;
    static Setter<std::shared_ptr<const T>> prepare(const Json& j, ReadContext& ctx) {
        std::string path;
        if (!codec_detail::readAssetPath(j, path, ctx)) return {};
        if (path.empty()) return codec_detail::assign(std::shared_ptr<const T>());
        if (!ctx.assets()) {
            ctx.error("asset references cannot be read here");
            return {};
        }
        std::shared_ptr<const T> asset = ctx.assets()->load<T>(path, &ctx);
        if (!asset) return {};
        return codec_detail::assign(std::move(asset));
    }
};

template <class T>
struct FieldCodec<std::shared_ptr<T>, std::enable_if_t<!std::is_const_v<T>>> {
    static_assert(std::is_const_v<T>, "assets are shared read-only: use std::shared_ptr<const T>");
};

// The element or target type of a field, for tools.
template <class T>
struct FieldTarget {
    static std::type_index type() { return typeid(void); }
};
template <class T>
struct FieldTarget<std::vector<T>> {
    static std::type_index type() { return typeid(T); }
};
template <class T, size_t N>
struct FieldTarget<std::array<T, N>> {
    static std::type_index type() { return typeid(T); }
};
template <class T>
struct FieldTarget<std::map<std::string, T>> {
    static std::type_index type() { return typeid(T); }
};
template <class T>
struct FieldTarget<std::unordered_map<std::string, T>> {
    static std::type_index type() { return typeid(T); }
};
template <class T>
struct FieldTarget<Handle<T>> {
    static std::type_index type() { return typeid(T); }
};
template <class T>
struct FieldTarget<std::shared_ptr<const T>> {
    static std::type_index type() { return typeid(T); }
};

}  // namespace engine
