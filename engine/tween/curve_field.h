#pragma once
#include "engine/assets/field_codec.h"
#include "engine/tween/curve.h"

namespace engine {

// Editor curves in level files: {"keys": [{"time": 0, "value": 0, "inTangent": 0,
// "outTangent": 2}, ...]}, tangents optional (0) or null for a stepped key. Keys are sorted by
// time, so a hand-edited file cannot break evaluation.
bool readCurve(const Json& j, Curve& out, ReadContext& ctx);

template <>
struct FieldCodec<Curve> : PlainCodec<Curve, FieldCodec<Curve>> {
    static constexpr FieldKind kind = FieldKind::Custom;
    static bool read(const Json& j, Curve& out, ReadContext& ctx) { return readCurve(j, out, ctx); }
};

}  // namespace engine
