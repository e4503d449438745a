// Arbitrary bytes as a material file: nothing may crash, and what loads holds only finite
// numbers.
#include <cmath>
#include <cstdlib>
#include <string_view>

#include "engine/core/log.h"
#include "engine/render/material_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool quiet = (engine::Log::setConsoleEnabled(false), true);
    (void)quiet;
    std::string error;
    auto material =
        engine::parseMaterial(std::string_view(reinterpret_cast<const char*>(data), size),
                              "fuzz.material.json", nullptr, &error);
    if (!material) return 0;
    for (int i = 0; i < 4; ++i) {
        if (!std::isfinite(material->color[i])) std::abort();
    }
    return 0;
}
