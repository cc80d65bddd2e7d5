#include "engine/platform/InputReplayer.h"

#include <cassert>

#include "engine/platform/HeadlessKeyboard.h"
#include "engine/platform/HeadlessSocialSdk.h"
#include "engine/platform/Platform.h"

namespace Velmor {

float InputReplayer::Next(Platform& platform) {
    assert(!Finished());
    const InputRecording::Frame& frame = _recording.frames[_next++];
    platform.GetJoystick().Set(frame.horizontal, frame.vertical);
    if (HeadlessKeyboard* keyboard = platform.KeyboardDriver()) {
        // Both calls mark the key for the next frame; the one that matches
        // leaves it as it was held when recorded, the other is a no-op or the
        // first half of a tap.
        for (const InputRecording::KeyChange& change : frame.keys) {
            if (change.heldAfter) {
                keyboard->Release(change.key);
                keyboard->Press(change.key);
            } else {
                keyboard->Press(change.key);
                keyboard->Release(change.key);
            }
        }
    }
    if (frame.shown) {
        if (HeadlessSocialSdk* sdk = platform.SocialSdkDriver())
            sdk->SetGameShown(*frame.shown);
    }
    return frame.deltaSeconds;
}

}  // namespace Velmor
