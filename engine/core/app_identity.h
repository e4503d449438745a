#pragma once
#include <string>
#include <string_view>

namespace engine {

// Who the engine runs for: the window's title, the folder of the user's files and the prefix
// of the environment variables that override paths. The app sets it once at start, before
// anything reads it; tests and tools run under the neutral default.
struct AppIdentity {
    std::string title = "Engine";
    std::string dataFolder = "engine";  // under the user's data folder
    std::string environmentPrefix = "ENGINE";
};

const AppIdentity& appIdentity();
void setAppIdentity(AppIdentity identity);

// The value of the app's environment variable PREFIX_name, or null when unset or empty.
const char* appEnvironment(std::string_view name);
// The variable's full name, for messages.
std::string appEnvironmentName(std::string_view name);

}  // namespace engine
