#pragma once
#include <memory>

#include "engine/assets/field_codec.h"

namespace engine {

class AudioClip;

// A clip field holds the asset path of a WAV file ("sounds/shot.wav"); the audio service
// loads each file once.
template <>
struct FieldCodec<std::shared_ptr<const AudioClip>> {
    static constexpr FieldKind kind = FieldKind::AssetRef;
    static Setter<std::shared_ptr<const AudioClip>> prepare(const Json& j, ReadContext& ctx);
};

}  // namespace engine
