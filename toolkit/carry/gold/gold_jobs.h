#pragma once

// The two small computations of the in-bag sway, as one-shot jobs.
namespace Tamsel {

// 1 - index / count; t is not used.
struct MyCurveJob {
    float t = 0;
    float index = 0;
    float count = 1;
    float result = 0;
    void Execute() { result = 1 - index / count; }
};

// curve * (t * (z * size)).
struct MyCountJob {
    float t = 0;
    float z = 0;
    float size = 0;
    float curve = 0;
    float result = 0;
    void Execute() { result = curve * (t * (z * size)); }
};

// Each runs its job, waits for it at once and returns the result.
float CountCurve(float index, float count, float t);
float CountPosition(float z, float size, float curve, float t);

}  // namespace Tamsel
