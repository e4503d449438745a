/*
 * Keeps one identity for the whole process, built with its defaults on first use, and reads
 * environment variables under its prefix.
 */
#include "engine/core/app_identity.h"

#include <cstdlib>
#include <utility>

namespace engine {

namespace {
AppIdentity& identity() {
    static AppIdentity id;
    return id;
}
}  // namespace

const AppIdentity& appIdentity() {
    return identity();
}

void setAppIdentity(AppIdentity id) {
    identity() = std::move(id);
}

std::string appEnvironmentName(std::string_view name) {
    // Prefix "ENGINE" and name "DATA" give "ENGINE_DATA".
    return identity().environmentPrefix + "_" + std::string(name);
}

const char* appEnvironment(std::string_view name) {
    const char* v = std::getenv(appEnvironmentName(name).c_str());
    return v && *v ? v : nullptr;
}

}  // namespace engine
