#pragma once

#include <ostream>
#include <string>

#include "app/AppOptions.h"

namespace Bellhop {

// Says why the game stops before it plays (a broken scene, a store from a
// newer version, a data folder another game holds...): `line` goes to `err`
// as "bellhop: <line>", into the log file when one is attached, and, for a
// game in a window started without a terminal (Velmor::ErrorBox::NoTerminal),
// into a message box with the log file's path. Headless runs, screenshots and
// the commands never open one. $BELLHOP_MESSAGE_BOX: "off" never opens it;
// "echo" writes its text to `err` instead ("bellhop: message box: ..."), for
// scripts and tests that must not wait for a click.
void ReportStartupError(const AppOptions& options, const std::string& line, std::ostream& err);

}  // namespace Bellhop
