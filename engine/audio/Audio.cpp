/*
 * Keeps the hush reasons and player levels that audio backends share, calling the virtual hooks
 * only on a real change.
 */
#include "engine/audio/Audio.h"

#include <algorithm>
#include <cmath>

namespace Velmor {

void Audio::Hush(HushReason reason, bool on) {
    const bool was = Hushed();
    const auto bit = static_cast<std::uint8_t>(reason);
    _hush = on ? static_cast<std::uint8_t>(_hush | bit) : static_cast<std::uint8_t>(_hush & ~bit);
    // With both reasons set (3), lifting PauseMenu leaves 2: still hushed, so no OnHush.
    if (Hushed() != was)
        OnHush(Hushed());
}

void Audio::SetLevels(float music, float effects) {
    // NaN and either infinity become 0.
    auto level = [](float v) { return std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : 0.0f; };
    music = level(music);
    effects = level(effects);
    if (music == _musicLevel && effects == _effectsLevel)
        return;
    _musicLevel = music;
    _effectsLevel = effects;
    OnLevels();
}

}  // namespace Velmor
