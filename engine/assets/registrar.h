#pragma once
#include <initializer_list>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/assets/field_codec.h"
#include "engine/assets/type_registry.h"
#include "engine/core/log.h"

namespace engine {

// Declares a component, record or asset type and its fields, once, beside the class (in
// its .cpp file):
//
//     static const auto kRegistration = engine::Registrar<BoxCollider>("BoxCollider")
//                                           .field("center", &BoxCollider::center)
//                                           .field("size", &BoxCollider::size);
//
// Field kinds follow the member types (see FieldCodec). Components must be default
// constructible; their constructor defaults are what a file leaves alone.
template <class T>
class Registrar {
  public:
    explicit Registrar(std::string name)
        : info_(TypeRegistry::instance().add(std::move(name), typeid(T))) {
        if (!info_) return;
        if constexpr (std::is_base_of_v<Component, T>) {
            static_assert(std::is_default_constructible_v<T>,
                          "components made from files need a default constructor");
            info_->create = []() -> std::unique_ptr<Component> { return makeComponent<T>(); };
            info_->fromComponent = [](Component* c) -> void* { return static_cast<T*>(c); };
        }
    }

    template <class V, class C>
    Registrar& field(std::string name, V C::*member) {
        static_assert(std::is_base_of_v<C, T>, "the member belongs to another class");
        return add<V>(std::move(name), FieldCodec<V>::kind,
                      [member](const Json& j, ReadContext& ctx) -> ErasedSetter {
                          Setter<V> set = FieldCodec<V>::prepare(j, ctx);
                          if (!set) return {};
                          return [member, set = std::move(set)](void* self, const Binder& b) {
                              set(static_cast<T*>(self)->*member, b);
                          };
                      });
    }

    // A field with a reader of its own, for odd cases:
    //     bool reader(const Json& value, V& out, ReadContext& ctx)
    // It reports what is wrong with ctx.error and returns false to keep the default.
    template <class V, class C, class Reader>
    Registrar& field(std::string name, V C::*member, Reader reader) {
        static_assert(std::is_base_of_v<C, T>, "the member belongs to another class");
        return add<V>(std::move(name), FieldKind::Custom,
                      [member, reader](const Json& j, ReadContext& ctx) -> ErasedSetter {
                          V value{};
                          int errors = ctx.errorCount();
                          if (!reader(j, value, ctx)) {
                              if (ctx.errorCount() == errors) ctx.error("invalid value");
                              return {};
                          }
                          return [member, value = std::move(value)](void* self, const Binder&) {
                              static_cast<T*>(self)->*member = value;
                          };
                      });
    }

    // A field written through a setter, for types that keep their state private and react
    // to a change (a collider rebuilding its shape):
    //     .property("radius", &SphereCollider::setRadius)
    template <class C, class Arg>
    Registrar& property(std::string name, void (C::*setter)(Arg)) {
        static_assert(std::is_base_of_v<C, T>, "the setter belongs to another class");
        using V = std::remove_cvref_t<Arg>;
        return add<V>(std::move(name), FieldCodec<V>::kind,
                      [setter](const Json& j, ReadContext& ctx) -> ErasedSetter {
                          Setter<V> set = FieldCodec<V>::prepare(j, ctx);
                          if (!set) return {};
                          return [setter, set = std::move(set)](void* self, const Binder& b) {
                              V value{};
                              set(value, b);
                              (static_cast<T*>(self)->*setter)(value);
                          };
                      });
    }

    // Bounds the numbers of the field declared just before (each element of a vector): a
    // value outside [lo, hi] is reported and the field keeps its default.
    //     .field("speedNormal", &PlayerBody::speedNormal).range(0, 100)
    Registrar& range(double lo, double hi) {
        if (!info_ || info_->fields.empty()) return *this;
        FieldInfo& f = info_->fields.back();
        f.prepare = [lo, hi, inner = std::move(f.prepare)](const Json& j,
                                                           ReadContext& ctx) -> ErasedSetter {
            if (!codec_detail::numbersWithin(j, lo, hi, ctx)) return {};
            return inner(j, ctx);
        };
        return *this;
    }

    // Fields registered for a base class apply to this type too.
    template <class B>
    Registrar& base() {
        static_assert(std::is_base_of_v<B, T> && !std::is_same_v<B, T>);
        if (info_) {
            info_->bases.push_back({typeid(B), [](void* self) -> void* {
                                        return static_cast<B*>(static_cast<T*>(self));
                                    }});
        }
        return *this;
    }

    // An asset type with a file format of its own:
    //     std::shared_ptr<const T> loader(const Json& document, ReadContext& ctx)
    template <class Loader>
    Registrar& loader(Loader load) {
        if (info_) {
            info_->loader = [load](const Json& j, ReadContext& ctx) -> std::shared_ptr<const void> {
                return std::shared_ptr<const T>(load(j, ctx));
            };
        }
        return *this;
    }

  private:
    template <class V, class Prepare>
    Registrar& add(std::string name, FieldKind kind, Prepare prepare) {
        if (!info_) return *this;
        for (const FieldInfo& f : info_->fields) {
            if (f.name == name) {
                Log::error("Field \"" + name + "\" of \"" + info_->name + "\" is registered twice");
                return *this;
            }
        }
        FieldInfo f;
        f.name = std::move(name);
        f.kind = kind;
        f.valueType = typeid(V);
        f.targetType = FieldTarget<V>::type();
        f.prepare = std::move(prepare);
        info_->fields.push_back(std::move(f));
        return *this;
    }

    TypeInfo* info_;
};

// Declares the names of an enum's values, so that files write them by name:
//
//     static const engine::EnumRegistrar<PlayerType> kPlayerTypes(
//         "PlayerType", {{"Alive", PlayerType::Alive}, {"Dead", PlayerType::Dead}});
template <class E>
class EnumRegistrar {
  public:
    static_assert(std::is_enum_v<E>);
    EnumRegistrar(std::string name, std::initializer_list<std::pair<const char*, E>> values) {
        std::vector<std::pair<std::string, int64_t>> table;
        for (auto& [n, v] : values) table.emplace_back(n, static_cast<int64_t>(v));
        TypeRegistry::instance().addEnum(std::move(name), typeid(E), std::move(table));
    }
};

}  // namespace engine
