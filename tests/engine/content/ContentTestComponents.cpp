/*
 * Registers the test components under the type names scene files use.
 */
#include "tests/engine/content/ContentTestComponents.h"

namespace Velmor::Testing {

VELMOR_REGISTER_COMPONENT(ContentTarget);
VELMOR_REGISTER_COMPONENT(ContentProbe);
VELMOR_REGISTER_COMPONENT(ContentRange);

}  // namespace Velmor::Testing
