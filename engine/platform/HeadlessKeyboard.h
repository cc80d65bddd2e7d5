#pragma once

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/platform/Keyboard.h"

namespace Velmor {

class Time;

// A keyboard driven by code: tests, the autopilot, or a window's event pump.
// A press or release takes effect in the next frame the World begins (input is
// polled before a frame), so GetKeyDown is true for exactly that one frame. A
// press and a release before the same frame (a tap) still count as a key-down
// and a key-up in it. Reads `time` for the frame count; it must outlive this.
// Main thread only.
class HeadlessKeyboard final : public Keyboard {
public:
    explicit HeadlessKeyboard(const Time& time);

    // Pressing a held key or releasing a free one does nothing; Key::None is ignored.
    void Press(Key key);
    void Release(Key key);
    void Tap(Key key);
    // By name (KeyFromName); false, and nothing happens, for an unknown name.
    bool Press(std::string_view keyName);
    bool Release(std::string_view keyName);
    void ReleaseAll();

    // The keys pressed or released since the last frame began, which take
    // effect in the next one, each with whether it is held now; in key order.
    // A replay records these and plays them back with Press and Release.
    struct PendingChange {
        Key key = Key::None;
        bool held = false;
    };
    std::vector<PendingChange> PendingChanges() const;

    bool GetKeyDown(Key key) const override;
    bool GetKeyUp(Key key) const override;
    bool GetKey(Key key) const override;

private:
    struct KeyState {
        std::uint64_t downFrame = 0;  // the frame it went down in; 0 = never
        std::uint64_t upFrame = 0;    // the frame it went up in; 0 = never
        bool held = false;            // after the last Press/Release call
    };
    std::uint64_t NextFrame() const;
    std::uint64_t ThisFrame() const;
    const KeyState* Find(Key key) const;
    KeyState* Find(Key key);

    const Time& _time;
    std::array<KeyState, static_cast<int>(Key::Count)> _keys{};
};

}  // namespace Velmor
