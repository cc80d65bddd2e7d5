#pragma once

#include <cstddef>
#include <deque>
#include <memory>

#include "framework/ICommand.h"

namespace Quorvel {

// Runs commands and undoes them first in, first out: Undo takes back the
// oldest command still held, not the newest. The queue grows until undone.
class CommandProcessor {
public:
    // `maxCount` is an expected size, not a limit.
    explicit CommandProcessor(std::size_t maxCount);

    // Holds `command`, then executes it.
    void Process(std::shared_ptr<ICommand> command);
    // Removes the oldest command and undoes it; nothing when none is held.
    void Undo();
    std::size_t Count() const { return _commands.size(); }

private:
    std::deque<std::shared_ptr<ICommand>> _commands;
};

}  // namespace Quorvel
