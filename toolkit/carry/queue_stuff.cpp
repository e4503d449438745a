/*
 * Keeps a flat array of taken flags and a cursor that Push advances over it. Push and Remove rely
 * on one invariant: no free cell lies before the cursor. Push keeps it by stepping past taken
 * cells only, and Remove by rewinding to the origin, so a freed cell is found again. Coordinates
 * that arrive as floats are truncated before use.
 */
#include "toolkit/carry/queue_stuff.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

#include "engine/core/transform.h"
#include "toolkit/carry/queue_stuff_extensions.h"

namespace Tamsel {

namespace {

int checkedSize(int size, const char* what) {
    if (size < 0) {
        throw std::invalid_argument(std::string("QueueStuff: negative number of ") + what + ": " +
                                    std::to_string(size));
    }
    return size;
}

// Truncates toward zero; values no int can hold become -1, which lies outside every grid.
int truncated(float value) {
    // The negated test also catches NaN, for which the comparison is false.
    if (!(std::fabs(value) < 2147483648.0f)) return -1;
    return static_cast<int>(value);
}

}  // namespace

QueueStuff::QueueStuff(int row, int column, int y)
    : _rowMax(checkedSize(row, "rows")),
      _columnMax(checkedSize(column, "columns")),
      _yMax(checkedSize(y, "layers")),
      array(static_cast<std::size_t>(_rowMax) * static_cast<std::size_t>(_columnMax) *
                static_cast<std::size_t>(_yMax),
            0) {}

QueueStuff::QueueStuff(const glm::vec3& rcy)
    : QueueStuff(truncated(rcy.x), truncated(rcy.y), truncated(rcy.z)) {}

bool QueueStuff::inGrid(int r, int c, int y) const {
    return r >= 0 && r < _rowMax && c >= 0 && c < _columnMax && y >= 0 && y < _yMax;
}

int& QueueStuff::cell(int y, int r, int c) {
    // Layers are outermost and columns innermost: with 2 rows and 3 columns, layer 1, row 1,
    // column 2 is (1 * 2 + 1) * 3 + 2 = 11. There is no range check here, so callers must pass a
    // cell inside the grid.
    const auto index = (static_cast<std::size_t>(y) * static_cast<std::size_t>(_rowMax) +
                        static_cast<std::size_t>(r)) *
                           static_cast<std::size_t>(_columnMax) +
                       static_cast<std::size_t>(c);
    return array[index];
}

glm::vec3 QueueStuff::Push() {
    const glm::vec3 failure(-1.0f, -1.0f, -1.0f);
    // A grid with no cells has nothing under the cursor to look at.
    if (array.empty()) return failure;
    for (int state = cell(_y, _row, _column); state > 0;) {
        state = IndexUpdate();
        if (state == exhausted) return failure;
    }
    cell(_y, _row, _column) = 1;
    return {static_cast<float>(_row), static_cast<float>(_y), static_cast<float>(_column)};
}

int QueueStuff::IndexUpdate() {
    if (++_row < _rowMax) return cell(_y, _row, _column);
    _row = 0;
    if (++_column < _columnMax) return cell(_y, 0, _column);
    _column = 0;
    if (++_y < _yMax) return cell(_y, 0, 0);
    // Back inside the grid, because the next Push reads the cell under the cursor before it steps.
    _y = _yMax - 1;
    return exhausted;
}

void QueueStuff::Remove(int r, int c, int y) {
    if (!inGrid(r, c, y)) return;
    cell(y, r, c) = 0;
    Reset();
}

void QueueStuff::Remove(const glm::vec3& id) {
    // The reported order puts the layer second, so z is the column and y the layer.
    Remove(truncated(id.x), truncated(id.z), truncated(id.y));
}

void QueueStuff::Remove(const engine::Transform& tran) {
    if (const auto id = QueueStuffExtensions::GetQueueStuffId(tran.object())) Remove(*id);
}

void QueueStuff::Reset() {
    _row = 0;
    _column = 0;
    _y = 0;
}

void QueueStuff::Clear() {
    std::fill(array.begin(), array.end(), 0);
    Reset();
}

bool QueueStuff::IsFull() const {
    // True for a grid with no cells, in line with Push failing there.
    return std::all_of(array.begin(), array.end(), [](int state) { return state == 1; });
}

}  // namespace Tamsel
