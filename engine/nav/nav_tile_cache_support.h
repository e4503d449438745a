#pragma once
#include <DetourTileCache.h>
#include <DetourTileCacheBuilder.h>

namespace engine {

// Tile layers are kept as they are: levels are small, and copying beats compressing when a
// moving obstacle has a tile rebuilt every few frames.
struct NavLayerStore final : dtTileCacheCompressor {
    int maxCompressedSize(int bufferSize) override { return bufferSize; }
    dtStatus compress(const unsigned char* buffer, int bufferSize, unsigned char* compressed,
                      int maxCompressedSize, int* compressedSize) override;
    dtStatus decompress(const unsigned char* compressed, int compressedSize, unsigned char* buffer,
                        int maxBufferSize, int* bufferSize) override;
};

// Voxel cells carry area index + 1 (0 is "no ground" to the tile cache); polygons get the
// area index back as their area and its mask bit as their flags, which the query filters test.
struct NavPolygonAreas final : dtTileCacheMeshProcess {
    void process(dtNavMeshCreateParams* params, unsigned char* polyAreas,
                 unsigned short* polyFlags) override;
};

// The voxel area id for an area index, and back.
inline unsigned char navVoxelArea(int areaIndex) {
    return static_cast<unsigned char>(areaIndex + 1);
}

}  // namespace engine
