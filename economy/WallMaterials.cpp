/*
 * Recolours walls and switches objects on and off when an area opens, skipping references whose
 * object is gone.
 */
#include "economy/WallMaterials.h"

#include "engine/core/GameObject.h"
#include "engine/render/MeshRenderer.h"

namespace Bellhop {

void WallMaterials::Apply(const std::vector<Velmor::Ref<Velmor::MeshRenderer>>& walls,
                          const std::string& material) {
    if (material.empty())
        return;
    for (const auto& wall : walls) {
        if (Velmor::MeshRenderer* renderer = wall.Get())
            renderer->SetMaterial(material);
    }
}

void WallMaterials::Open(const std::vector<Velmor::Ref<Velmor::MeshRenderer>>& walls,
                         const std::string& material,
                         const std::vector<Velmor::Ref<Velmor::GameObject>>& shown,
                         const std::vector<Velmor::Ref<Velmor::GameObject>>& hidden) {
    // An empty material skips just the recolouring; both object lists are still applied.
    Apply(walls, material);
    for (const auto& object : shown) {
        if (object)
            object->SetActive(true);
    }
    // Runs after the shown list, so an object named in both lists ends up hidden.
    for (const auto& object : hidden) {
        if (object)
            object->SetActive(false);
    }
}

}  // namespace Bellhop
