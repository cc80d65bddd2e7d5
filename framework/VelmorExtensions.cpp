/*
 * Fills a reference field found by name, using the type registry instead of a compile-time type,
 * and draws random values from the world's generator.
 */
#include "framework/VelmorExtensions.h"

#include <stdexcept>

#include "engine/core/GameObject.h"

namespace Quorvel {

void VelmorExtensions::FindOnScene(Velmor::Component& component, std::string_view fieldName) {
    const Velmor::TypeInfo* type = component.Type();
    const Velmor::FieldInfo* field = type ? type->FindField(fieldName) : nullptr;
    if (!field || field->type->kind != Velmor::FieldKind::ComponentRef) {
        throw std::invalid_argument(
            "FindOnScene: " + (type ? "'" + type->name + "'" : std::string("the component")) +
            " has no component reference field '" + std::string(fieldName) + "'");
    }
    // An untyped pointer to the field's storage; only the field type's assignRef knows what it
    // really holds.
    void* value = field->access(component);
    // The field's own assignment accepts exactly the components its type takes.
    for (Velmor::Component* candidate : component.GetScene().AllComponents()) {
        if (candidate->IsDestroyed() || candidate->GetGameObject().IsDestroying() ||
            !candidate->GetGameObject().ActiveInHierarchy()) {
            continue;
        }
        // A refused candidate moves the search on; the first accepted one wins, and the component
        // itself is not excluded.
        if (field->type->assignRef(value, candidate))
            return;
    }
    // Without a match the field is emptied, so an earlier value does not survive.
    field->type->assignRef(value, nullptr);
}

float VelmorExtensions::FromMinMax(const Velmor::Vector2& minmax) {
    return Velmor::World::Current().GetRandom().Range(minmax.x, minmax.y);
}

}  // namespace Quorvel
