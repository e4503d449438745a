/*
 * Holds the runtime's settings store, made at the default path on first use unless one was set
 * before.
 */
#include "engine/core/runtime.h"
#include "engine/core/settings_store.h"

namespace engine {

SettingsStore& Runtime::settings() {
    if (!settings_) settings_ = std::make_shared<SettingsStore>(SettingsStore::defaultPath());
    return *settings_;
}

void Runtime::setSettingsStore(std::shared_ptr<SettingsStore> store) {
    settings_ = std::move(store);
}

}  // namespace engine
