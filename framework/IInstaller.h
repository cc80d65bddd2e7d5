#pragma once

namespace Quorvel {

// A start-up step that Bootstrap runs once per scene start, in ascending Order.
class IInstaller {
public:
    virtual ~IInstaller() = default;
    virtual int Order() const = 0;
    virtual void Process() = 0;
};

}  // namespace Quorvel
