/*
 * Start caches the bar's transform, and Update rewrites its rotation.
 */
#include "player/PeopleProgressBar.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace Bellhop {

VELMOR_REGISTER_COMPONENT(PeopleProgressBar);

void PeopleProgressBar::Describe(Velmor::TypeBuilder<PeopleProgressBar>& t) {
    t.Field("_barFill", &PeopleProgressBar::_barFill)
        .Field("_peopleText", &PeopleProgressBar::_peopleText);
}

void PeopleProgressBar::Start() {
    _transform = &GetTransform();
}

void PeopleProgressBar::Update() {
    // Set again every frame, since the avatar's turning would otherwise carry the bar round.
    if (_transform)
        _transform->SetEulerAngles(kWorldEulerAngles);
}

}  // namespace Bellhop
