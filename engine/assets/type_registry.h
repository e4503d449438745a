#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/assets/read_context.h"

namespace engine {

// What kind of value a field holds, deduced from the member's type. Level tools use it to
// show and check fields; the loader uses the field's reader.
enum class FieldKind {
    Int,
    Float,
    Bool,
    String,
    Vec2,
    Vec3,
    Vec4,  // also colours: Color is a Vec4
    Quat,
    Enum,
    List,
    Map,  // string keys
    Record,
    ObjectRef,
    TransformRef,
    ComponentRef,
    AssetRef,
    Custom
};
const char* fieldKindName(FieldKind kind);

// A prepared field value: writes itself into an object of the owning type (given as void*),
// binding references through the binder of the instantiation at hand.
using ErasedSetter = std::function<void(void* self, const Binder& binder)>;

struct FieldInfo {
    std::string name;
    FieldKind kind = FieldKind::Custom;
    std::type_index valueType = typeid(void);
    // Element type of a list, target type of a reference or an asset; void otherwise.
    std::type_index targetType = typeid(void);
    // Reads the JSON value; an empty result means the value was bad (already reported) and
    // the field keeps its default.
    std::function<ErasedSetter(const Json& value, ReadContext& ctx)> prepare;
};

// A registered component, record or asset type: its name, its fields, and how to make one.
struct TypeInfo {
    struct Base {
        std::type_index type;
        void* (*toBase)(void* self);
    };

    std::string name;
    std::type_index type = typeid(void);
    std::vector<FieldInfo> fields;
    std::vector<Base> bases;  // registered base classes whose fields this type also has
    // Components only.
    std::function<std::unique_ptr<Component>()> create;
    void* (*fromComponent)(Component*) = nullptr;
    // Asset types with a file format of their own (otherwise a settings asset is read as a
    // record of its fields).
    std::function<std::shared_ptr<const void>(const Json& document, ReadContext& ctx)> loader;

    bool isComponent() const { return static_cast<bool>(create); }
};

struct RegisteredEnum {
    std::string name;
    std::vector<std::pair<std::string, int64_t>> values;
};

// The process-wide table of registered types. Types register from static registrar objects
// beside their class (see registrar.h), so lookups by type go through here at read time and
// never depend on the order in which files initialise.
class TypeRegistry {
  public:
    static TypeRegistry& instance();

    // A second registration of a name or a type is reported and ignored (null).
    TypeInfo* add(std::string name, std::type_index type);
    void addEnum(std::string name, std::type_index type,
                 std::vector<std::pair<std::string, int64_t>> values);

    const TypeInfo* find(std::string_view name) const;
    const TypeInfo* find(std::type_index type) const;
    const RegisteredEnum* findEnum(std::type_index type) const;
    std::vector<const TypeInfo*> types() const;

    // Finds a field of the type or of one of its registered bases. `self` is adjusted to point
    // at the class that declares the field.
    struct FieldLookup {
        const FieldInfo* field = nullptr;
        std::vector<void* (*)(void*)> casts;
    };
    FieldLookup findField(const TypeInfo& type, std::string_view name) const;

    // Name for messages: the registered name, or the C++ name.
    std::string displayName(std::type_index type) const;

  private:
    TypeRegistry() = default;
    std::vector<std::unique_ptr<TypeInfo>> types_;
    std::unordered_map<std::string, TypeInfo*> byName_;
    std::unordered_map<std::type_index, TypeInfo*> byType_;
    std::unordered_map<std::type_index, RegisteredEnum> enums_;
};

// Reads an object of field values for a registered type; the result writes them into an
// object of that type. Unknown fields and bad values are reported and left out.
ErasedSetter prepareFields(const TypeInfo& type, const Json& fields, ReadContext& ctx);
// The same, for a record type found by its C++ type.
ErasedSetter prepareRecord(std::type_index type, const Json& fields, ReadContext& ctx);

}  // namespace engine
