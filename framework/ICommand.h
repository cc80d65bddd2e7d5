#pragma once

namespace Quorvel {

// A change that can be made and taken back (CommandProcessor).
class ICommand {
public:
    virtual ~ICommand() = default;
    virtual void Execute() = 0;
    virtual void Undo() = 0;
};

}  // namespace Quorvel
