#include "engine/platform/InputReplayer.h"

#include <cassert>

#include "engine/core/GameObject.h"
#include "engine/core/PrintableText.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"

#include "engine/platform/HeadlessKeyboard.h"
#include "engine/platform/HeadlessSocialSdk.h"
#include "engine/platform/Platform.h"
#include "engine/ui/Button.h"

namespace Velmor {

float InputReplayer::Next(World& world) {
    assert(!Finished());
    Platform& platform = world.GetPlatform();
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
    if (frame.clock)
        platform.SetWallClockSeconds(*frame.clock);
    if (frame.shown) {
        if (HeadlessSocialSdk* sdk = platform.SocialSdkDriver())
            sdk->SetGameShown(*frame.shown);
    }
    for (const std::string& path : frame.clicks) {
        GameObject* object = world.GetScene().FindObject(path);
        Button* button = object ? object->GetComponent<Button>() : nullptr;
        if (!button) {
            throw InputRecordingError("frame " + std::to_string(_next) + " clicks " +
                                      PrintableText(path) + ", which is no button here");
        }
        button->Click();
    }
    // Those clicks are not new input.
    platform.TakeClicks();
    return frame.deltaSeconds;
}

}  // namespace Velmor
