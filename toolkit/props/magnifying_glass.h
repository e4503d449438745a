#pragma once
#include <memory>
#include <string>

#include "engine/camera/camera.h"
#include "engine/core/component.h"
#include "engine/render/texture.h"
#include "engine/ui/image.h"

namespace Tamsel {

// Shows a close-up: at start-up its camera is made orthographic and draws into a small render
// texture that a raw image of the user interface displays.
class MagnifyingGlass : public engine::Component {
  public:
    float size = 5;  // orthographic half height
    std::shared_ptr<engine::RenderTexture> renderTexture;
    engine::Handle<engine::Camera> c;
    engine::Handle<engine::ui::RawImage> image;

    static constexpr int kTextureSize = 256;

    void onStart() override;
    void onDestroy() override;

  private:
    // The name the image finds the texture by in the render service's library.
    std::string textureName_;
};

}  // namespace Tamsel
