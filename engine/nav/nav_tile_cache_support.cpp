/*
 * Supplies the tile cache with two hooks: a compressor that only copies layer bytes, and a pass
 * over the polygons of a tile before its navigation data is made. Copying keeps the size
 * unchanged, so both directions fail only when the destination is too small.
 */
#include "engine/nav/nav_tile_cache_support.h"

#include <DetourNavMeshBuilder.h>

#include <cstring>

#include "engine/nav/nav_areas.h"

namespace engine {

dtStatus NavLayerStore::compress(const unsigned char* buffer, int bufferSize,
                                 unsigned char* compressed, int maxCompressedSize,
                                 int* compressedSize) {
    if (bufferSize > maxCompressedSize) return DT_FAILURE | DT_BUFFER_TOO_SMALL;
    std::memcpy(compressed, buffer, static_cast<size_t>(bufferSize));
    *compressedSize = bufferSize;
    return DT_SUCCESS;
}

dtStatus NavLayerStore::decompress(const unsigned char* compressed, int compressedSize,
                                   unsigned char* buffer, int maxBufferSize, int* bufferSize) {
    if (compressedSize > maxBufferSize) return DT_FAILURE | DT_BUFFER_TOO_SMALL;
    std::memcpy(buffer, compressed, static_cast<size_t>(compressedSize));
    *bufferSize = compressedSize;
    return DT_SUCCESS;
}

void NavPolygonAreas::process(dtNavMeshCreateParams* params, unsigned char* polyAreas,
                              unsigned short* polyFlags) {
    for (int i = 0; i < params->polyCount; ++i) {
        // Undoes navVoxelArea: a stored 4 becomes area 3 with flags navAreaMask(3). A stored 0
        // falls back to kNavWalkableArea, as subtracting would give -1.
        const int index = polyAreas[i] > 0 ? polyAreas[i] - 1 : kNavWalkableArea;
        polyAreas[i] = static_cast<unsigned char>(index);
        polyFlags[i] = static_cast<unsigned short>(navAreaMask(index));
    }
}

}  // namespace engine
