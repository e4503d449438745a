/*
 * Connects a camera to a user interface image through a named render texture. onStart creates the
 * texture, registers it and points both ends at it; onDestroy takes the name out of the library
 * again. A missing camera or image is skipped, and the texture is registered all the same.
 */
#include "toolkit/props/magnifying_glass.h"

#include "engine/assets/registrar.h"
#include "engine/render/render_system.h"

namespace Tamsel {

static const auto kRegistration = engine::Registrar<MagnifyingGlass>("MagnifyingGlass")
                                      .field("size", &MagnifyingGlass::size)
                                      .field("c", &MagnifyingGlass::c)
                                      .field("image", &MagnifyingGlass::image);

void MagnifyingGlass::onStart() {
    engine::Camera* camera = c.get();
    if (camera) {
        camera->orthographic = true;
        camera->orthographicSize = size;
    }
    // 8-bit RGBA colour with a 16-bit depth buffer.
    renderTexture =
        std::make_shared<engine::RenderTexture>(kTextureSize, kTextureSize, 16, "MagnifyingGlass");
    // The id is part of the name so that several glasses do not share one library entry.
    textureName_ = "MagnifyingGlass#" + std::to_string(renderTexture->id());
    runtime().system<engine::RenderSystem>().textures().add(textureName_, renderTexture);
    if (camera) camera->targetTexture = renderTexture;
    if (engine::ui::RawImage* raw = image.get()) raw->texture = textureName_;
}

void MagnifyingGlass::onDestroy() {
    // The name is set in onStart, so an empty one means nothing was registered.
    if (textureName_.empty()) return;
    if (auto* render = runtime().findSystem<engine::RenderSystem>())
        render->textures().remove(textureName_);
}

}  // namespace Tamsel
