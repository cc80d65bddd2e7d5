#pragma once

#include <functional>
#include <optional>
#include <string>

namespace Velmor {

// Shows an error that stops the program to a player who has no terminal to
// read stderr in (a game started from the desktop's menu). Main thread only.
class ErrorBox {
public:
    // Reads an environment variable; nullopt when it is not set.
    using Environment = std::function<std::optional<std::string>(const std::string& name)>;

    virtual ~ErrorBox() = default;
    // Shows `text` under `title` and returns once the player closed it: nullopt,
    // or why no box could be shown (no display after all, no dialog program or
    // fonts for it).
    virtual std::optional<std::string> Show(const std::string& title, const std::string& text) = 0;

    // Whether stderr goes nowhere a player reads it: it is no terminal and a
    // display (DISPLAY or WAYLAND_DISPLAY, not empty) is there to show a box on.
    // A program run by a script with its output in a file counts too, so such
    // runs must say whether they want one (see the game's own switch).
    static bool NoTerminal(bool stderrIsTerminal, const Environment& environment);
    // The same for this process.
    static bool NoTerminal();
};

}  // namespace Velmor
