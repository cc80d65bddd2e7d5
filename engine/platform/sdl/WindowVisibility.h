#pragma once

#include <functional>

namespace Velmor {

// Whether the player can see and play the game: the window has the focus and
// is not minimised. Calls `onShownChanged` only when that changes, so a
// minimise that also loses the focus reports once. Main thread only.
class WindowVisibility {
public:
    explicit WindowVisibility(std::function<void(bool shown)> onShownChanged)
        : _onShownChanged(std::move(onShownChanged)) {}

    void SetFocused(bool focused);
    void SetMinimised(bool minimised);
    bool Shown() const { return _focused && !_minimised; }

private:
    void Notify(bool wasShown);

    std::function<void(bool)> _onShownChanged;
    bool _focused = true;
    bool _minimised = false;
};

}  // namespace Velmor
