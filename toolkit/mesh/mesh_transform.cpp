/*
 * Stores copies in fixed-size chunks and turns them into instance matrices. Add hands out
 * addresses, Write and SetEnable change the stored entries, and none of this shows until Compute
 * rebuilds m4 for Draw. These methods only append entries, so an address stays good once handed
 * out.
 */
#include "toolkit/mesh/mesh_transform.h"

#include "toolkit/jobs/do_job.h"
#include "toolkit/mesh/instanced_draw.h"

namespace Tamsel {

namespace {

template <class T>
void flatten(const std::vector<std::vector<T>>& chunks, std::vector<T>& out) {
    // Clearing keeps the capacity, so the buffer is refilled without reallocating unless the batch
    // grew.
    out.clear();
    for (const auto& c : chunks) out.insert(out.end(), c.begin(), c.end());
}

}  // namespace

glm::ivec2 MeshTransform::Add(const engine::Transform& transform) {
    if (position.empty() || static_cast<int>(position.back().size()) >= kChunk) {
        position.emplace_back();
        rotation.emplace_back();
        scale.emplace_back();
        enable.emplace_back();
        position.back().reserve(kChunk);
    }
    position.back().push_back(transform.position());
    rotation.back().push_back(transform.eulerAngles());
    scale.back().push_back(transform.lossyScale());
    enable.back().push_back(true);
    // The first copy gets (0, 0), the 1000th (0, 999), and the 1001st opens a new chunk as (1, 0).
    return {static_cast<int>(position.size()) - 1, static_cast<int>(position.back().size()) - 1};
}

bool MeshTransform::Valid(glm::ivec2 id) const {
    return id.x >= 0 && id.x < static_cast<int>(position.size()) && id.y >= 0 &&
           id.y < static_cast<int>(position[static_cast<size_t>(id.x)].size());
}

void MeshTransform::Write(glm::ivec2 id, const engine::Transform& transform) {
    if (!Valid(id)) return;
    const size_t c = static_cast<size_t>(id.x), i = static_cast<size_t>(id.y);
    position[c][i] = transform.position();
    rotation[c][i] = transform.eulerAngles();
    scale[c][i] = transform.lossyScale();
}

void MeshTransform::SetEnable(glm::ivec2 id, bool shown) {
    // A hidden copy keeps its slot, so other addresses do not shift.
    if (Valid(id)) enable[static_cast<size_t>(id.x)][static_cast<size_t>(id.y)] = shown;
}

int MeshTransform::Count() const {
    if (position.empty()) return 0;
    // With 2500 copies in three chunks: 1000 * (3 - 1) + 500.
    return kChunk * (static_cast<int>(position.size()) - 1) +
           static_cast<int>(position.back().size());
}

void MeshTransform::Compute() {
    // Every chunk but the last is full, so chunk k lands at offset kChunk * k.
    flatten(position, flatPosition_);
    flatten(rotation, flatRotation_);
    flatten(scale, flatScale_);
    flatten(enable, flatEnable_);
    m4 = DoJob::ComputeM4(flatPosition_, flatRotation_, flatScale_, flatEnable_);
}

void MeshTransform::Draw(engine::RenderSystem& render) {
    DrawInstancedSlices(render, mesh, mat, m4, kChunk, reportedMaterials_);
}

}  // namespace Tamsel
