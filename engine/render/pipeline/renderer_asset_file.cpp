/*
 * Builds a renderer asset from JSON. Each entry's type name selects a reader from a table filled
 * by registerRendererFeature, so a type must be registered before a file naming it is read. The
 * reader makes the feature from its settings, then the common name and active values are applied
 * here. Errors go to the read context, and a bad entry does not stop the others.
 */
#include "engine/render/pipeline/renderer_asset_file.h"

#include <map>

#include "engine/assets/assets.h"
#include "engine/assets/registrar.h"

namespace engine {

namespace {

// A function-local static is built on first use, so a feature can be registered from another
// source file's static initialiser, whichever runs first.
std::map<std::string, RendererFeatureReader, std::less<>>& readers() {
    static std::map<std::string, RendererFeatureReader, std::less<>> table;
    return table;
}

// Every enumerator has an entry; one added to the enum needs its own here.
const EnumRegistrar<RenderPassEvent> kEvents(
    "RenderPassEvent",
    {{"BeforeRendering", RenderPassEvent::BeforeRendering},
     {"BeforeRenderingOpaques", RenderPassEvent::BeforeRenderingOpaques},
     {"AfterRenderingOpaques", RenderPassEvent::AfterRenderingOpaques},
     {"AfterRenderingSkybox", RenderPassEvent::AfterRenderingSkybox},
     {"AfterRenderingTransparents", RenderPassEvent::AfterRenderingTransparents},
     {"BeforeRenderingPostProcessing", RenderPassEvent::BeforeRenderingPostProcessing},
     {"AfterRenderingPostProcessing", RenderPassEvent::AfterRenderingPostProcessing},
     {"AfterRendering", RenderPassEvent::AfterRendering}});

const EnumRegistrar<GraphicsFormat> kFormats("GraphicsFormat",
                                             {{"None", GraphicsFormat::None},
                                              {"R8G8B8A8_UNorm", GraphicsFormat::R8G8B8A8_UNorm},
                                              {"R8G8B8A8_SRGB", GraphicsFormat::R8G8B8A8_SRGB},
                                              {"R16G16B16A16_SFloat",
                                               GraphicsFormat::R16G16B16A16_SFloat}});

// One entry of "features"; null (reported) when it cannot be used.
std::shared_ptr<RendererFeature> readFeature(const Json& entry, ReadContext& ctx) {
    if (!entry.is_object()) {
        ctx.error("expected an object with \"type\" and \"settings\"");
        return nullptr;
    }
    auto type = entry.find("type");
    if (type == entry.end() || !type->is_string()) {
        ReadContext::Scope s(ctx, "type");
        ctx.error("expected the name of a renderer feature type");
        return nullptr;
    }
    auto reader = readers().find(type->get<std::string>());
    if (reader == readers().end()) {
        ReadContext::Scope s(ctx, "type");
        ctx.error("unknown renderer feature type \"" + type->get<std::string>() + "\"");
        return nullptr;
    }
    // Missing settings are read as an empty object, so a reader is called either way. Settings
    // that are present are passed on whatever their JSON type, which the reader has to check.
    static const Json kNoSettings = Json::object();
    auto settings = entry.find("settings");
    std::shared_ptr<RendererFeature> feature;
    {
        // The braces close this scope before "name" and "active" open theirs, so those are not
        // nested under "settings".
        ReadContext::Scope s(ctx, "settings");
        feature = reader->second(settings == entry.end() ? kNoSettings : *settings, ctx);
    }
    // No error is added here, so a reader that returns null should report why itself.
    if (!feature) return nullptr;
    // A name or active value of the wrong type is reported but does not drop the feature, which
    // keeps the value it had.
    if (auto name = entry.find("name"); name != entry.end()) {
        ReadContext::Scope s(ctx, "name");
        if (name->is_string())
            feature->name = name->get<std::string>();
        else
            ctx.error("expected a string");
    }
    if (auto active = entry.find("active"); active != entry.end()) {
        ReadContext::Scope s(ctx, "active");
        if (active->is_boolean())
            feature->SetActive(active->get<bool>());
        else
            ctx.error("expected true or false");
    }
    return feature;
}

}  // namespace

// Returns false when the type is already registered; the first reader stays.
bool registerRendererFeature(std::string type, RendererFeatureReader reader) {
    return readers().emplace(std::move(type), std::move(reader)).second;
}

std::shared_ptr<RendererAsset> readRendererAsset(const Json& doc, ReadContext& ctx) {
    auto features = doc.is_object() ? doc.find("features") : doc.end();
    // For a document that is not an object, features is only the end iterator; this check returns
    // before it is dereferenced.
    if (!doc.is_object() || features == doc.end() || !features->is_array()) {
        ctx.error("expected an object with a \"features\" list");
        return nullptr;
    }
    auto asset = std::make_shared<RendererAsset>();
    ReadContext::Scope list(ctx, "features");
    for (size_t i = 0; i < features->size(); ++i) {
        ReadContext::Scope item(ctx, i);
        // Unusable entries are skipped and the rest keep their file order: of three with a bad
        // second, the first and third are added. addFeature calls Create, by which time the
        // settings, name and active state are in place.
        if (auto f = readFeature((*features)[i], ctx)) asset->addFeature(std::move(f));
    }
    return asset;
}

// Returns null when the document cannot be read or has no features list; an empty list gives an
// asset without features.
std::shared_ptr<RendererAsset> loadRendererAsset(Assets& assets, std::string_view path) {
    std::optional<Json> doc = assets.readJson(path);
    if (!doc) return nullptr;
    ReadContext ctx(std::string(path), &assets);
    return readRendererAsset(*doc, ctx);
}

}  // namespace engine
