/*
 * Reads a clip field by loading the sound through the audio system while the value is prepared, so
 * the setter only assigns a shared pointer.
 */
#include "engine/audio/audio_clip_field.h"

#include "engine/audio/audio_system.h"

namespace engine {

Setter<std::shared_ptr<const AudioClip>> FieldCodec<std::shared_ptr<const AudioClip>>::prepare(
    const Json& j, ReadContext& ctx) {
    std::string path;
    if (!codec_detail::readAssetPath(j, path, ctx)) return {};
    // An empty path is a valid value meaning no clip: it overwrites the default with null, whereas
    // an empty setter keeps the default.
    if (path.empty()) return codec_detail::assign(std::shared_ptr<const AudioClip>());
    if (!ctx.assets()) {
        ctx.error("sound clips cannot be read here");
        return {};
    }
    std::string error;
    auto clip = ctx.assets()->runtime().system<AudioSystem>().loadClip(path, error);
    if (!clip) {
        ctx.error("cannot load the sound \"" + path + "\": " + error);
        return {};
    }
    return codec_detail::assign(std::move(clip));
}

}  // namespace engine
