#pragma once

namespace Velmor {

// Kinds of animator parameter. A trigger is a bool that the transition which
// uses it clears when it fires.
enum class AnimatorParameterType { Bool, Float, Trigger };

}  // namespace Velmor
