#pragma once

namespace Quorvel {

// What the screen framework asks of a screen: show or hide its panel.
class IUIScreen {
public:
    virtual ~IUIScreen() = default;
    virtual void Open() = 0;
    virtual void Close() = 0;
};

}  // namespace Quorvel
