/*
 * Fills small QueueStuff grids through Push and compares the cells handed out, in order, with the
 * expected scan. Cells come back as vectors of row, layer and column, with rows changing fastest
 * and layers slowest. Removal, Reset and Clear are then judged mainly by what the next Push
 * returns, since that shows both the cursor and which cells are taken.
 */
#include "toolkit/carry/queue_stuff.h"

#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>
#include <vector>

namespace {

using Tamsel::QueueStuff;

// What Push returns when no cell is free. No real cell has a negative index, so it can't be
// mistaken for one.
const glm::vec3 none(-1, -1, -1);

// Failed pushes are recorded too, so asking for more than the grid holds also checks the full
// case.
std::vector<glm::vec3> pushAll(QueueStuff& queue, int times) {
    std::vector<glm::vec3> cells;
    for (int i = 0; i < times; ++i) cells.push_back(queue.Push());
    return cells;
}

TEST(QueueStuff, SingleColumnStacksUpThenFails) {
    QueueStuff queue(1, 1, 3);
    EXPECT_EQ(pushAll(queue, 5),
              (std::vector<glm::vec3>{{0, 0, 0}, {0, 1, 0}, {0, 2, 0}, none, none}));
}

TEST(QueueStuff, ScanGoesRowsThenColumnsThenLayers) {
    QueueStuff queue(2, 2, 2);
    // Cells read (row, layer, column).
    EXPECT_EQ(pushAll(queue, 9), (std::vector<glm::vec3>{{0, 0, 0},
                                                         {1, 0, 0},
                                                         {0, 0, 1},
                                                         {1, 0, 1},
                                                         {0, 1, 0},
                                                         {1, 1, 0},
                                                         {0, 1, 1},
                                                         {1, 1, 1},
                                                         none}));
}

TEST(QueueStuff, RemovalRefillsTheLowestHoleFirst) {
    QueueStuff queue(1, 1, 3);
    pushAll(queue, 3);
    queue.Remove(glm::vec3(0, 1, 0));
    EXPECT_EQ(queue.Push(), glm::vec3(0, 1, 0));
    EXPECT_EQ(queue.Push(), none);

    // Two holes: the lower one comes back first, whatever order they were made in.
    QueueStuff grid(2, 1, 3);
    pushAll(grid, 6);
    // The three-number form takes row, column, layer, while vectors hold row, layer, column. This
    // call frees the cell that Push reports as (1, 2, 0).
    grid.Remove(1, 0, 2);
    grid.Remove(0, 0, 1);
    EXPECT_EQ(pushAll(grid, 3), (std::vector<glm::vec3>{{0, 1, 0}, {1, 2, 0}, none}));
}

TEST(QueueStuff, ResetMovesTheCursorButFreesNothing) {
    QueueStuff queue(2, 1, 2);
    pushAll(queue, 4);
    queue.Reset();
    // All four cells are still taken, so moving the cursor back to the start finds nothing to hand
    // out.
    EXPECT_EQ(queue.Push(), none);
    EXPECT_TRUE(queue.IsFull());
}

TEST(QueueStuff, IsFullOnlyWhenEveryCellIsTakenAndClearEmptiesIt) {
    QueueStuff queue(2, 2, 1);
    EXPECT_FALSE(queue.IsFull());
    pushAll(queue, 3);
    EXPECT_FALSE(queue.IsFull());
    queue.Push();
    EXPECT_TRUE(queue.IsFull());
    queue.Clear();
    EXPECT_FALSE(queue.IsFull());
    EXPECT_EQ(queue.Push(), glm::vec3(0, 0, 0));
}

TEST(QueueStuff, VectorConstructorTakesRowsColumnsLayers) {
    QueueStuff queue(glm::vec3(2.9f, 3, 4));  // truncated to 2 rows
    const auto cells = pushAll(queue, 2 * 3 * 4 + 1);
    EXPECT_EQ(cells[1], glm::vec3(1, 0, 0));   // second row
    EXPECT_EQ(cells[2], glm::vec3(0, 0, 1));   // then the next column
    EXPECT_EQ(cells[6], glm::vec3(0, 1, 0));   // six cells per layer
    // With 2 rows and 3 columns the index is row + 2 * column + 6 * layer: 1 + 4 + 18 = 23.
    EXPECT_EQ(cells[23], glm::vec3(1, 3, 2));  // last cell: top layer
    EXPECT_EQ(cells[24], none);
    EXPECT_TRUE(queue.IsFull());
}

TEST(QueueStuff, RemovingOutsideTheGridChangesNothing) {
    QueueStuff queue(1, 2, 2);
    pushAll(queue, 3);
    // One past the end on each axis in turn, then a NaN and a value too large for an int, which
    // must be ignored like the rest.
    const glm::vec3 outside[] = {
        none, {1, 0, 0}, {0, 2, 0}, {0, 0, 2}, {0, std::nanf(""), 0}, {0, 1e20f, 0}};
    for (const auto& cell : outside) queue.Remove(cell);
    queue.Remove(0, 0, -1);
    // The cursor stayed on the last cell handed out, and all three cells stay taken.
    EXPECT_EQ(pushAll(queue, 2), (std::vector<glm::vec3>{{0, 1, 1}, none}));
    EXPECT_TRUE(queue.IsFull());
}

TEST(QueueStuff, EmptyAndInvalidGrids) {
    QueueStuff empty(0, 3, 3);
    EXPECT_EQ(empty.Push(), none);
    // With zero rows there is no free cell, so the grid counts as full from the start.
    EXPECT_TRUE(empty.IsFull());
    EXPECT_THROW(QueueStuff(1, -1, 3), std::invalid_argument);
}

}  // namespace
