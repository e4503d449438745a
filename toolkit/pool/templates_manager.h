#pragma once
#include <string>
#include <vector>

#include "engine/assets/assets.h"
#include "engine/assets/field_codec.h"
#include "engine/assets/object_template.h"
#include "toolkit/core/singleton.h"
#include "toolkit/core/stored_dictionary.h"

namespace Tamsel {

// A named group of templates.
struct TemplateItem {
    std::string name;
    std::vector<engine::AssetRef<engine::ObjectTemplate>> item;
    std::string folder;  // asset folder that Push searches

    // Level-tool action: fills item with the templates under folder whose names contain
    // name, in file order. The game itself never calls it.
    void Push(engine::Assets& assets);
};

using TemplateDictionary = StoredDictionary<std::string, TemplateItem>;

// A designer-filled table from a name to a group of templates.
class TemplatesManager : public Singleton<TemplatesManager> {
  public:
    TemplateDictionary TemplateItems;

    // The templates of entry n, or nothing when there is no such entry.
    const std::vector<engine::AssetRef<engine::ObjectTemplate>>* GetByName(
        const std::string& n) const;
    // The first template of entry n; nothing when there is no such entry, and nothing with
    // an error when the entry holds no template.
    engine::AssetRef<engine::ObjectTemplate> GetByNameFirst(const std::string& n) const;
};

}  // namespace Tamsel

// Files store the table as a JSON object from names to entries.
template <>
struct engine::FieldCodec<Tamsel::TemplateDictionary>
    : engine::MapCodec<Tamsel::TemplateDictionary> {};
