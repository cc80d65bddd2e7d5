#pragma once

// Game types that signals carry; the signals only pass references to them.
namespace Bellhop {
class LivingRoom;
}  // namespace Bellhop
