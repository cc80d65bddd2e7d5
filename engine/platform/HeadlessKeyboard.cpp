/*
 * Keeps for each key the frame numbers of its last press and last release, and answers queries by
 * comparing them with the current frame count. Press and Release stamp the coming frame, so
 * nothing has to be reset when a frame ends: a stamp stops matching once the count moves on.
 */
#include "engine/platform/HeadlessKeyboard.h"

#include <utility>

#include "engine/core/Time.h"

namespace Velmor {

HeadlessKeyboard::HeadlessKeyboard(const Time& time) : _time(time) {}

std::uint64_t HeadlessKeyboard::ThisFrame() const {
    return _time.FrameCount();
}

// Called between frames the count is the last frame run; called inside one
// (the autopilot) the press still belongs to the next, as a polled one would.
std::uint64_t HeadlessKeyboard::NextFrame() const {
    return _time.FrameCount() + 1;
}

const HeadlessKeyboard::KeyState* HeadlessKeyboard::Find(Key key) const {
    const int code = static_cast<int>(key);
    // Null for Key::None and for values past the table; the queries read it as a key that is not
    // pressed.
    if (code <= 0 || code >= static_cast<int>(Key::Count))
        return nullptr;
    return &_keys[code];
}

HeadlessKeyboard::KeyState* HeadlessKeyboard::Find(Key key) {
    return const_cast<KeyState*>(std::as_const(*this).Find(key));
}

void HeadlessKeyboard::Press(Key key) {
    KeyState* k = Find(key);
    // A repeated press must not move downFrame, or GetKeyDown would be true a second time.
    if (!k || k->held)
        return;
    k->held = true;
    k->downFrame = NextFrame();
}

void HeadlessKeyboard::Release(Key key) {
    KeyState* k = Find(key);
    if (!k || !k->held)
        return;
    k->held = false;
    k->upFrame = NextFrame();
}

void HeadlessKeyboard::Tap(Key key) {
    Press(key);
    Release(key);
}

bool HeadlessKeyboard::Press(std::string_view keyName) {
    const auto key = KeyFromName(keyName);
    if (key)
        Press(*key);
    return key.has_value();
}

bool HeadlessKeyboard::Release(std::string_view keyName) {
    const auto key = KeyFromName(keyName);
    if (key)
        Release(*key);
    return key.has_value();
}

void HeadlessKeyboard::ReleaseAll() {
    for (int code = 1; code < static_cast<int>(Key::Count); ++code)
        Release(static_cast<Key>(code));
}

std::vector<HeadlessKeyboard::PendingChange> HeadlessKeyboard::PendingChanges() const {
    std::vector<PendingChange> changes;
    const std::uint64_t next = NextFrame();
    for (int code = 1; code < static_cast<int>(Key::Count); ++code) {
        const KeyState& k = _keys[code];
        // A tap matches through both stamps but is listed once, with held false.
        if (k.downFrame == next || k.upFrame == next)
            changes.push_back({static_cast<Key>(code), k.held});
    }
    return changes;
}

bool HeadlessKeyboard::GetKeyDown(Key key) const {
    const KeyState* k = Find(key);
    // Zero means never pressed and is excluded because it would match a frame count of 0.
    return k && k->downFrame != 0 && k->downFrame == ThisFrame();
}

bool HeadlessKeyboard::GetKeyUp(Key key) const {
    const KeyState* k = Find(key);
    return k && k->upFrame != 0 && k->upFrame == ThisFrame();
}

bool HeadlessKeyboard::GetKey(Key key) const {
    const KeyState* k = Find(key);
    if (!k || k->downFrame == 0)
        return false;
    const std::uint64_t now = ThisFrame();
    if (k->held)
        return k->downFrame <= now;
    // Down from downFrame up to, but not including, upFrame: pressed for frame 5 and released for
    // 8, the key is held in 5, 6 and 7. A tap, with both at 5, is held in none.
    return k->downFrame <= now && now < k->upFrame;
}

}  // namespace Velmor
