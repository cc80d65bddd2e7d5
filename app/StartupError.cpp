/*
 * Reports a failed start in up to three places. ReportStartupError first writes the line to `err`
 * and the log, then leaves unless this launch was to open a window and has no terminal. Only then
 * does ModeFromEnvironment decide whether the box is shown, echoed as text or left out.
 */
#include "app/StartupError.h"

#include <cstdlib>
#include <string_view>

#include "engine/platform/ErrorBox.h"
#include "engine/platform/LogFile.h"
#include "engine/platform/sdl/SdlErrorBox.h"

namespace Bellhop {
namespace {

constexpr const char* kSwitch = "BELLHOP_MESSAGE_BOX";
constexpr const char* kTitle = "Bellhop cannot start";

enum class BoxMode { Show, Off, Echo };

BoxMode ModeFromEnvironment(std::ostream& err) {
    const char* value = std::getenv(kSwitch);
    // Unset and empty mean the same; an unknown value gets a warning and still shows the box.
    if (!value || *value == '\0')
        return BoxMode::Show;
    const std::string_view mode(value);
    if (mode == "off")
        return BoxMode::Off;
    if (mode == "echo")
        return BoxMode::Echo;
    err << "bellhop: " << kSwitch << " is \"" << mode
        << "\"; expected off or echo, so the message box shows\n";
    return BoxMode::Show;
}

}  // namespace

void ReportStartupError(const AppOptions& options, const std::string& line, std::ostream& err) {
    err << "bellhop: " << line << '\n';
    err.flush();
    Velmor::LogFile::WriteError(line);

    const bool window =
        options.Command == AppCommand::Play && !options.Headless && !options.Screenshot;
    if (!window || !Velmor::ErrorBox::NoTerminal())
        return;
    const BoxMode mode = ModeFromEnvironment(err);
    if (mode == BoxMode::Off)
        return;
    std::string text = line;
    if (!options.Paths.StateFolder.empty())
        text += "\n\nThe log: " + options.Paths.LogFile().string();
    if (mode == BoxMode::Echo) {
        std::string shown = text;
        // Each blank line becomes a bar, so "No scene", a blank line and "The log: x" read as "No
        // scene | The log: x". The bar holds no newline, so the loop ends.
        for (std::size_t at = shown.find("\n\n"); at != std::string::npos; at = shown.find("\n\n"))
            shown.replace(at, 2, " | ");
        err << "bellhop: message box: " << kTitle << ": " << shown << '\n';
        return;
    }
    // The line is already on stderr and in the log; say there why no box came.
    if (auto failed = Velmor::SdlErrorBox().Show(kTitle, text)) {
        err << "bellhop: no message box either: " << *failed << '\n';
        Velmor::LogFile::WriteError("no message box either: " + *failed);
    }
}

}  // namespace Bellhop
