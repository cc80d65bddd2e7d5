/*
 * Queues commands as they run and undoes them from the front.
 */
#include "framework/CommandProcessor.h"

#include <utility>

namespace Quorvel {

CommandProcessor::CommandProcessor(std::size_t /*maxCount*/) {}

void CommandProcessor::Process(std::shared_ptr<ICommand> command) {
    _commands.push_back(command);
    command->Execute();
}

void CommandProcessor::Undo() {
    if (_commands.empty())
        return;
    // Taken off the queue before its Undo runs, so nested calls no longer see it.
    std::shared_ptr<ICommand> oldest = std::move(_commands.front());
    _commands.pop_front();
    oldest->Undo();
}

}  // namespace Quorvel
