// How renderer asset files describe a Blit feature.
#include "engine/assets/assets.h"
#include "engine/assets/registrar.h"
#include "engine/render/pipeline/renderer_asset_file.h"
#include "engine/render/render_system.h"
#include "toolkit/services/blit.h"

namespace Tamsel {
namespace {

// A material by asset path, shared with every other user of the file.
bool readMaterial(const engine::Json& j, engine::MaterialRef& out, engine::ReadContext& ctx) {
    std::string path;
    if (!engine::codec_detail::readAssetPath(j, path, ctx)) return false;
    // An empty path, or a context without assets, counts as success and leaves out unchanged.
    if (path.empty() || !ctx.assets()) return true;
    auto m = ctx.assets()->load<engine::Material>(path, &ctx);
    if (!m) return false;
    // The load hands out a const material while the settings hold a non-const reference. The cast
    // makes no copy, so a change made through out reaches the other users of the file.
    out = std::const_pointer_cast<engine::Material>(m);
    return true;
}

// A render texture by its name in the texture library.
bool readRenderTexture(const engine::Json& j, std::shared_ptr<engine::RenderTexture>& out,
                       engine::ReadContext& ctx) {
    if (!j.is_string()) {
        ctx.error("expected the name of a render texture");
        return false;
    }
    // Unlike readMaterial, this fails without assets, because there is no library to look the name
    // up in.
    if (!ctx.assets()) return false;
    auto& library = ctx.assets()->runtime().system<engine::RenderSystem>().textures();
    // The cast gives null both when the library returns nothing and when the texture found is of
    // another kind, so both cases end in the error below.
    out = std::dynamic_pointer_cast<engine::RenderTexture>(library.find(j.get<std::string>()));
    if (!out) ctx.error("no render texture named \"" + j.get<std::string>() + "\"");
    return out != nullptr;
}

// These strings are the spellings of srcType and dstType in a file.
const engine::EnumRegistrar<Target> kTargets("Tamsel.Target", {{"CameraColor", Target::CameraColor},
                                                               {"TextureID", Target::TextureID},
                                                               {"RenderTextureObject",
                                                                Target::RenderTextureObject}});

// The material and the two texture objects need custom readers, because the file holds only a path
// or a name that must be resolved to a shared object.
const auto kSettings =
    engine::Registrar<BlitSettings>("BlitSettings")
        .field("Event", &BlitSettings::Event)
        .field("blitMaterial", &BlitSettings::blitMaterial, readMaterial)
        .field("blitMaterialPassIndex", &BlitSettings::blitMaterialPassIndex)
        .field("setInverseViewMatrix", &BlitSettings::setInverseViewMatrix)
        .field("requireDepthNormals", &BlitSettings::requireDepthNormals)
        .field("srcType", &BlitSettings::srcType)
        .field("srcTextureId", &BlitSettings::srcTextureId)
        .field("srcTextureObject", &BlitSettings::srcTextureObject, readRenderTexture)
        .field("dstType", &BlitSettings::dstType)
        .field("dstTextureId", &BlitSettings::dstTextureId)
        .field("dstTextureObject", &BlitSettings::dstTextureObject, readRenderTexture)
        .field("overrideGraphicsFormat", &BlitSettings::overrideGraphicsFormat)
        .field("graphicsFormat", &BlitSettings::graphicsFormat);

// Runs during static initialisation and ties the name "Blit" to the function that builds the
// feature from its settings.
const bool kFeature = engine::registerRendererFeature(
    "Blit", [](const engine::Json& settings, engine::ReadContext& ctx) {
        auto blit = std::make_shared<Blit>();
        if (!settings.is_object()) {
            ctx.error("expected an object of Blit settings");
            // The error is reported, but the caller still receives a feature, with its default
            // settings, rather than null.
            return std::shared_ptr<engine::RendererFeature>(blit);
        }
        // An empty setter means nothing is applied, and the new feature keeps its default
        // BlitSettings.
        if (engine::ErasedSetter set = engine::prepareRecord(typeid(BlitSettings), settings, ctx))
            set(&blit->settings, engine::Binder());
        return std::shared_ptr<engine::RendererFeature>(blit);
    });

}  // namespace
}  // namespace Tamsel
