#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace engine {
class GameLoop;
class Window;
}  // namespace engine

namespace play {

class GameSession;

// The game's screens, as the README shows them.
enum class Screen { Title, Hud, Pause, Win, Lose };

std::optional<Screen> ScreenNamed(std::string_view name);
// "title, hud, pause, win, lose"
std::string ScreenNames();

// Brings the started session in the window to the screen the way a player gets there (taps
// on its buttons, the level played by its solution, or, for a loss, walked into its first
// hunter), all through the window's event queue, then saves the picture. False with the
// reason when the screen could not be reached.
bool PictureOfScreen(GameSession& session, engine::Window& window, engine::GameLoop& loop,
                     Screen screen, const std::string& path, std::string& error);

}  // namespace play
