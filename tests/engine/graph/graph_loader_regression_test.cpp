#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/graph/graph_loader.h"

// Found by fuzzing: a number too large for a double made the parser throw past the loader.
TEST(GraphLoaderRegression, NumberTooLargeForADoubleIsAMalformedFile) {
    engine::ScopedLogCapture log;
    EXPECT_EQ(engine::graph::parseGraph("2E5111", "huge.graph.json"), nullptr);
    // Deep inside a file the whole document is unreadable, reported and skipped.
    EXPECT_EQ(engine::graph::parseGraph(
                  R"({"nodes": [{"id": "a", "type": "Delay", "defaults": {"seconds": 1e999}}]})",
                  "huge2.graph.json"),
              nullptr);
    EXPECT_TRUE(log->contains("huge.graph.json"));
    EXPECT_TRUE(log->contains("huge2.graph.json"));
}
