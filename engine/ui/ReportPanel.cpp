/*
 * Titles a report after its object unless a subclass overrides it.
 */
#include "engine/ui/ReportPanel.h"

#include "engine/core/GameObject.h"

namespace Velmor {

std::string ReportPanel::Title() const {
    return GetGameObject().Name();
}

}  // namespace Velmor
