#include <cstdio>

#include "engine/core/log.h"
#include "engine/core/runtime.h"

int main() {
    engine::Runtime runtime;
    engine::Log::info("demo");
    runtime.runFrames(3, 1.0f / 60.0f);
    return 0;
}
