/*
 * Gives a target a short readable name; a texture without a name reads "texture", and a null one
 * reads "none".
 */
#include "engine/render/pipeline/render_target.h"

namespace engine {

std::string RenderTarget::label() const {
    switch (kind) {
        case Kind::CameraColor:
            return "camera";
        case Kind::Named:
            return name;
        case Kind::Texture:
            return texture ? (texture->name.empty() ? "texture" : texture->name) : "none";
        case Kind::None:
            break;
    }
    return "none";
}

}  // namespace engine
