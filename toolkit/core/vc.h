#pragma once
#include <functional>
#include <string_view>

#include "engine/core/event.h"

namespace Tamsel {

// A value holder that calls its handlers after its value really changes.
template <class T>
class Vc {
  public:
    explicit Vc(T n) : _value(std::move(n)) {}

    const T& Value() const { return _value; }
    void Value(T v) {
        if (v == _value) return;
        _value = std::move(v);
        ValueChanged.raise();
    }

    // The string indexer of the original adds a handler (nothing can be removed that way);
    // the int indexer reads and writes the value. Both ignore their key.
    void SetAction(std::string_view, std::function<void()> handler) {
        ValueChanged.add(std::move(handler));
    }
    engine::Event<>& Action(std::string_view) { return ValueChanged; }
    const T& operator[](int) const { return _value; }

    engine::Event<> ValueChanged;

  private:
    T _value;
};

}  // namespace Tamsel
