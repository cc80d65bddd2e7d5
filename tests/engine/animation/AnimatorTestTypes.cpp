/*
 * Registers the two test behaviours so that scene files can name them.
 */
#include "tests/engine/animation/AnimatorFixture.h"

namespace Velmor::Testing {

VELMOR_REGISTER_COMPONENT(StateCallRecorder);
VELMOR_REGISTER_COMPONENT(ClearBoolOnEnter);

}  // namespace Velmor::Testing
