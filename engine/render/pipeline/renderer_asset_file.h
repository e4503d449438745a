#pragma once
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/assets/read_context.h"
#include "engine/render/pipeline/renderer_asset.h"

namespace engine {

class Assets;

// Makes a feature of one registered type from its "settings" object, reporting bad values
// through the context (they keep their defaults). Null when the feature cannot be made.
using RendererFeatureReader =
    std::function<std::shared_ptr<RendererFeature>(const Json& settings, ReadContext& ctx)>;
// Feature types register once, beside their class, from a static initialiser.
bool registerRendererFeature(std::string type, RendererFeatureReader reader);

// A renderer asset file:
//   {"features": [{"type": "Blit", "name": "Vignette", "active": true, "settings": {...}}]}
// Features are created in file order. A feature of an unknown type or with a malformed entry
// is reported as "file: /json/path: reason" and left out; the others load.
std::shared_ptr<RendererAsset> readRendererAsset(const Json& doc, ReadContext& ctx);
// The file at an asset path; null (reported) when it cannot be read.
std::shared_ptr<RendererAsset> loadRendererAsset(Assets& assets, std::string_view path);

}  // namespace engine
