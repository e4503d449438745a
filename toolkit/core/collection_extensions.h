#pragma once
#include <algorithm>
#include <cstddef>
#include <memory>
#include <optional>
#include <queue>
#include <ranges>
#include <stdexcept>
#include <type_traits>
#include <utility>
#include <vector>

#include "toolkit/core/seeded_random.h"

// Helpers over lists, arrays and queues. A std::vector serves for both the toolkit's arrays
// and its lists; where the two differ (Shuffle), a mutable vector is the array, shuffled in
// place, and a const one is the list, which is copied.
namespace Tamsel::TamselExtensions {

namespace detail {

template <class T>
struct IsOptional : std::false_type {};
template <class T>
struct IsOptional<std::optional<T>> : std::true_type {};

// An empty element (a null pointer, an empty optional or handle) never matches in IndexOf.
template <class T>
bool isEmptyElement(const T& element) {
    if constexpr (std::is_pointer_v<T> || std::is_null_pointer_v<T>) {
        return element == nullptr;
    } else if constexpr (IsOptional<T>::value) {
        return !element.has_value();
    } else if constexpr (requires { element.expired(); }) {
        return element.expired();
    } else if constexpr (requires { element == nullptr; }) {
        return element == nullptr;
    } else {
        return false;
    }
}

}  // namespace detail

// Shuffles the array in place with the seeded generator (seeded from the clock when mix is
// set) and returns it. Fewer than two elements draw nothing.
template <class T>
std::vector<T>& Shuffle(std::vector<T>& array, int seed = 1987, bool mix = false) {
    SeededRandom random = mix ? SeededRandom() : SeededRandom(seed);
    const int count = static_cast<int>(array.size());
    for (int i = 0; i + 1 < count; ++i) {
        const int j = random.Next(i, count);
        std::swap(array[static_cast<std::size_t>(i)], array[static_cast<std::size_t>(j)]);
    }
    return array;
}

// The list form: a shuffled copy in the order the array form gives; the list is untouched.
template <class T>
std::vector<T> Shuffle(const std::vector<T>& list, int seed = 1987, bool mix = false) {
    std::vector<T> copy = list;
    Shuffle(copy, seed, mix);
    return copy;
}

// Value equality for numbers and enums, identity for pointers to objects.
template <std::ranges::input_range R, class T>
bool Inside(const T& item, const R& collection) {
    // std::find over the range's ends: the web build's standard library has no ranges::find.
    const auto end = std::ranges::end(collection);
    return std::find(std::ranges::begin(collection), end, item) != end;
}

template <std::ranges::input_range R, class T>
bool Outside(const T& item, const R& collection) {
    return !Inside(item, collection);
}

// The items of the sequence that withOut does not hold, in sequence order.
template <std::ranges::input_range R, std::ranges::input_range W>
auto RandWithOut(const R& sequence, const W& withOut) {
    std::vector<std::ranges::range_value_t<R>> result;
    for (const auto& item : sequence) {
        if (!Inside(item, withOut)) result.push_back(item);
    }
    return result;
}

template <class T>
std::queue<T> ListToQueue(const std::vector<T>& list) {
    return std::queue<T>(std::deque<T>(list.begin(), list.end()));
}

// Takes out the first element equal to the last one and returns it.
template <class T>
T GetOutLast(std::vector<T>& list) {
    if (list.empty()) throw std::out_of_range("GetOutLast: the list is empty");
    T last = list.back();
    list.erase(std::find(list.begin(), list.end(), last));
    return last;
}

// Moves the front element to the back and returns it.
template <class T>
T GetToLast(std::queue<T>& queue) {
    if (queue.empty()) throw std::out_of_range("GetToLast: the queue is empty");
    T front = std::move(queue.front());
    queue.pop();
    queue.push(front);
    return front;
}

template <class T>
T LastOne(std::queue<T>& queue) {
    return GetToLast(queue);
}

// (row, column) of the first element equal to value in row-major order, (-1, -1) if none.
template <class T, class V>
std::pair<int, int> IndexOf(const std::vector<std::vector<T>>& grid, const V& value) {
    for (std::size_t row = 0; row < grid.size(); ++row) {
        for (std::size_t column = 0; column < grid[row].size(); ++column) {
            const T& element = grid[row][column];
            if (!detail::isEmptyElement(element) && element == value) {
                return {static_cast<int>(row), static_cast<int>(column)};
            }
        }
    }
    return {-1, -1};
}

}  // namespace Tamsel::TamselExtensions
