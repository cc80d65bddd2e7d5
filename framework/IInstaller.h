#pragma once

namespace Quorvel {

class GameSession;

// A start-up step that Bootstrap runs once per scene start, in ascending
// Order, on the session the scene starts in.
class IInstaller {
public:
    virtual ~IInstaller() = default;
    virtual int Order() const = 0;
    virtual void Process(GameSession& session) = 0;
};

}  // namespace Quorvel
