/*
 * Stores the registered types and enums and turns JSON objects into setters for them. Registration
 * fills the tables; reading then looks up each JSON key with findField, lets the field prepare its
 * value, and joins the results into one setter that can be run on many objects. Errors are
 * reported while preparing, so running a setter needs no JSON. Fields of base classes are reached
 * by a chain of pointer casts found during the lookup.
 */
#include "engine/assets/type_registry.h"

#include <cxxabi.h>

#include <cstdlib>

#include "engine/core/log.h"

namespace engine {

const char* fieldKindName(FieldKind kind) {
    switch (kind) {
        case FieldKind::Int:
            return "int";
        case FieldKind::Float:
            return "float";
        case FieldKind::Bool:
            return "bool";
        case FieldKind::String:
            return "string";
        case FieldKind::Vec2:
            return "vec2";
        case FieldKind::Vec3:
            return "vec3";
        case FieldKind::Vec4:
            return "vec4";
        case FieldKind::Quat:
            return "quat";
        case FieldKind::Enum:
            return "enum";
        case FieldKind::List:
            return "list";
        case FieldKind::Map:
            return "map";
        case FieldKind::Record:
            return "record";
        case FieldKind::ObjectRef:
            return "object reference";
        case FieldKind::TransformRef:
            return "transform reference";
        case FieldKind::ComponentRef:
            return "component reference";
        case FieldKind::AssetRef:
            return "asset reference";
        case FieldKind::Custom:
            return "custom";
    }
    return "?";
}

TypeRegistry& TypeRegistry::instance() {
    // Constructed on the first call, so registrar objects in other files can use it during static
    // initialisation, whichever of them runs first.
    static TypeRegistry registry;
    return registry;
}

TypeInfo* TypeRegistry::add(std::string name, std::type_index type) {
    // Both keys must be new. The check comes before any change, so a refused registration leaves
    // the tables untouched, and the null result makes the registrar skip its fields.
    if (byName_.count(name) || byType_.count(type)) {
        Log::error("Type \"" + name + "\" is registered twice; the first registration stays");
        return nullptr;
    }
    auto info = std::make_unique<TypeInfo>();
    info->name = std::move(name);
    info->type = type;
    // The maps and the caller hold plain pointers to an object owned by types_. It sits behind a
    // unique_ptr, so growing the vector does not move it.
    TypeInfo* raw = info.get();
    types_.push_back(std::move(info));
    byName_[raw->name] = raw;
    byType_[type] = raw;
    return raw;
}

void TypeRegistry::addEnum(std::string name, std::type_index type,
                           std::vector<std::pair<std::string, int64_t>> values) {
    // Enums are keyed by C++ type alone; the name serves for messages.
    if (enums_.count(type)) {
        Log::error("Enum \"" + name + "\" is registered twice; the first registration stays");
        return;
    }
    enums_[type] = RegisteredEnum{std::move(name), std::move(values)};
}

const TypeInfo* TypeRegistry::find(std::string_view name) const {
    auto it = byName_.find(std::string(name));
    return it == byName_.end() ? nullptr : it->second;
}

const TypeInfo* TypeRegistry::find(std::type_index type) const {
    auto it = byType_.find(type);
    return it == byType_.end() ? nullptr : it->second;
}

const RegisteredEnum* TypeRegistry::findEnum(std::type_index type) const {
    auto it = enums_.find(type);
    return it == enums_.end() ? nullptr : &it->second;
}

std::vector<const TypeInfo*> TypeRegistry::types() const {
    std::vector<const TypeInfo*> out;
    out.reserve(types_.size());
    for (auto& t : types_) out.push_back(t.get());
    return out;
}

// The type's own fields come first, so they hide a base field of the same name. Bases are then
// searched depth first in the order they were registered, and the first match wins.
TypeRegistry::FieldLookup TypeRegistry::findField(const TypeInfo& type,
                                                  std::string_view name) const {
    for (const FieldInfo& f : type.fields) {
        if (f.name == name) return {&f, {}};
    }
    for (const TypeInfo::Base& base : type.bases) {
        // Bases are resolved at lookup, not at registration, so a base may register after the
        // types derived from it. One that never registers is skipped.
        const TypeInfo* info = find(base.type);
        if (!info) continue;
        FieldLookup found = findField(*info, name);
        if (found.field) {
            // Each level puts its cast in front, so the casts run from the derived type outwards.
            // For C with base B with base A and a field in A, the inner call yields {B to A} and
            // this one {C to B, B to A}.
            found.casts.insert(found.casts.begin(), base.toBase);
            return found;
        }
    }
    return {};
}

std::string TypeRegistry::displayName(std::type_index type) const {
    if (const TypeInfo* info = find(type)) return info->name;
    if (const RegisteredEnum* info = findEnum(type)) return info->name;
    int status = 0;
    // The demangled name is allocated with malloc: it is copied into the string and then released
    // with free, which accepts null. If demangling fails, the raw type name is used.
    char* demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    std::string name = status == 0 && demangled ? demangled : type.name();
    std::free(demangled);
    return name;
}

ErasedSetter prepareFields(const TypeInfo& type, const Json& fields, ReadContext& ctx) {
    if (!fields.is_object()) {
        ctx.error("expected an object of field values for " + type.name);
        return {};
    }
    const TypeRegistry& registry = TypeRegistry::instance();
    std::vector<ErasedSetter> setters;
    setters.reserve(fields.size());
    for (auto& [key, value] : fields.items()) {
        ReadContext::Scope scope(ctx, key);
        TypeRegistry::FieldLookup lookup = registry.findField(type, key);
        if (!lookup.field) {
            ctx.error("\"" + type.name + "\" has no field \"" + key + "\"");
            // A bad field drops only itself, so one pass reports every bad field of the object and
            // still applies the good ones.
            continue;
        }
        ErasedSetter set = lookup.field->prepare(value, ctx);
        if (!set) continue;
        if (!lookup.casts.empty()) {
            // The field's setter expects a pointer to the class that declares the field. The casts
            // change this call's own copy of self, so the other setters still get the original
            // pointer.
            set = [casts = std::move(lookup.casts), inner = std::move(set)](void* self,
                                                                            const Binder& b) {
                for (auto cast : casts) self = cast(self);
                inner(self, b);
            };
        }
        setters.push_back(std::move(set));
    }
    // An empty setter would mean a bad value to the caller, so an object with nothing to write,
    // such as {}, returns a setter that does nothing.
    if (setters.empty()) return [](void*, const Binder&) {};
    if (setters.size() == 1) return std::move(setters.front());
    return [setters = std::move(setters)](void* self, const Binder& b) {
        for (const ErasedSetter& s : setters) s(self, b);
    };
}

ErasedSetter prepareRecord(std::type_index type, const Json& fields, ReadContext& ctx) {
    const TypeInfo* info = TypeRegistry::instance().find(type);
    if (!info) {
        ctx.error("record type " + TypeRegistry::instance().displayName(type) +
                  " is not registered");
        return {};
    }
    return prepareFields(*info, fields, ctx);
}

}  // namespace engine
