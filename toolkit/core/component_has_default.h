#pragma once
#include <memory>

#include "engine/core/component.h"

namespace Tamsel {

// Base of components with editor-time hooks: SetDefault fills defaults when the component is
// reset in the editor, GetProperty caches references when it is validated. The running game
// never calls them; level tools may.
class ComponentHasDefault : public engine::Component {
  public:
    virtual void SetDefault() = 0;
    virtual void GetProperty() {}
};

// A component driven by a shared settings asset that a designer edits.
template <class T>
class ComponentSetting : public ComponentHasDefault {
  public:
    std::shared_ptr<const T> setting;

    const std::shared_ptr<const T>& Setting() const { return setting; }
    void Setting(std::shared_ptr<const T> value) { ChangeSetting(std::move(value)); }

    void SetDefault() override {}
    // Binding by asset search is an editor facility; the game keeps what was assigned.
    void GetProperty() override {}

  protected:
    virtual void ChangeSetting(std::shared_ptr<const T> value) { setting = std::move(value); }
};

}  // namespace Tamsel
