#include "engine/audio/Audio.h"

namespace Velmor {

void Audio::Hush(HushReason reason, bool on) {
    const bool was = Hushed();
    const auto bit = static_cast<std::uint8_t>(reason);
    _hush = on ? static_cast<std::uint8_t>(_hush | bit) : static_cast<std::uint8_t>(_hush & ~bit);
    if (Hushed() != was)
        OnHush(Hushed());
}

}  // namespace Velmor
