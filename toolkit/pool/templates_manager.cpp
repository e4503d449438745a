/*
 * Looks up template groups by entry name, and fills a group from a folder of JSON files. Push
 * rewrites one TemplateItem's list from disk, while the two getters read the table, GetByNameFirst
 * going through GetByName.
 */
#include "toolkit/pool/templates_manager.h"

#include <filesystem>

#include "engine/assets/registrar.h"
#include "engine/core/log.h"
#include "toolkit/core/common_tamsel.h"

namespace Tamsel {

namespace {
const auto kItem = engine::Registrar<TemplateItem>("TemplateItem")
                       .field("name", &TemplateItem::name)
                       .field("item", &TemplateItem::item)
                       .field("folder", &TemplateItem::folder);
const auto kManager = engine::Registrar<TemplatesManager>("TemplatesManager")
                          .field("TemplateItems", &TemplatesManager::TemplateItems);
}  // namespace

void TemplateItem::Push(engine::Assets& assets) {
    item.clear();
    const std::string dir = engine::Assets::normalizePath(folder);
    // An empty folder is allowed and searches the asset root itself. A folder that normalizes to
    // nothing is refused, and since item is already cleared the group stays empty.
    if (dir.empty() && !folder.empty()) {
        engine::Log::error("TemplateItem \"" + name + "\": the folder \"" + folder +
                           "\" is outside the asset folder");
        return;
    }
    const std::filesystem::path root = assets.root();
    for (const std::string& file : CommonTamsel::GetFiles((root / dir).string(), "*.json")) {
        // The file name is tested before loading, which spares the load of files that cannot
        // match. With name "Cup", RedCup.json is loaded, then kept if the template's own name
        // contains "Cup" too. An empty name matches everything.
        if (std::filesystem::path(file).stem().string().find(name) == std::string::npos) continue;
        const std::string relative = std::filesystem::relative(file, root).generic_string();
        auto t = assets.loadTemplate(relative);
        if (t && t->name().find(name) != std::string::npos) item.push_back(std::move(t));
    }
}

const std::vector<engine::AssetRef<engine::ObjectTemplate>>* TemplatesManager::GetByName(
    const std::string& n) const {
    auto it = TemplateItems.find(n);
    // This is the address of the entry's own vector, not a copy, so a later Push on the entry
    // changes what the caller sees.
    return it == TemplateItems.end() ? nullptr : &it->second.item;
}

engine::AssetRef<engine::ObjectTemplate> TemplatesManager::GetByNameFirst(
    const std::string& n) const {
    const auto* items = GetByName(n);
    if (!items) return nullptr;
    if (items->empty()) {
        engine::Log::error("TemplatesManager: the entry \"" + n + "\" holds no template");
        return nullptr;
    }
    return items->front();
}

}  // namespace Tamsel
