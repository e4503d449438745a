#pragma once
#include <cstddef>
#include <glm/glm.hpp>
#include <vector>

namespace engine {
class Transform;
}

namespace Tamsel {

// Hands out the cells of a rows x columns x layers grid for stacked carrying. A cell is
// reported as (row, layer, column) so that y is the height in the stack; (-1, -1, -1) means
// no free cell. Cells are scanned rows fastest, then columns, then layers.
class QueueStuff {
  public:
    // Throws std::invalid_argument for a negative size.
    QueueStuff(int row, int column, int y);
    // Sizes as (rows, columns, layers), each truncated; note this is not the cell order.
    explicit QueueStuff(const glm::vec3& rcy);

    // Takes the first free cell at or after the cursor and leaves the cursor on it.
    glm::vec3 Push();
    // Frees a cell and sends the cursor back to the origin, so holes refill first. A cell
    // outside the grid changes nothing.
    void Remove(int r, int c, int y);
    // The same for a cell as Push reports it.
    void Remove(const glm::vec3& id);
    // Frees the cell recorded on the transform's object, if it has a record; the record
    // itself stays.
    void Remove(const engine::Transform& tran);
    // Cursor back to the origin; cells keep their state.
    void Reset();
    // All cells free again, cursor at the origin.
    void Clear();
    // Examines every cell; no count is kept.
    bool IsFull() const;

  private:
    static constexpr int exhausted = -1;

    bool inGrid(int r, int c, int y) const;
    int& cell(int y, int r, int c);
    // Moves the cursor one step in scan order and returns the state of the new cell, or
    // `exhausted` (cursor left at row 0, column 0 of the top layer).
    int IndexUpdate();

    int _rowMax;
    int _columnMax;
    int _yMax;
    int _row = 0;
    int _column = 0;
    int _y = 0;
    // [layer][row][column], flattened; 0 is free, anything above 0 taken.
    std::vector<int> array;
};

}  // namespace Tamsel
