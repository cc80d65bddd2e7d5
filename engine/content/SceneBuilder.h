#pragma once

#include <filesystem>
#include <functional>
#include <unordered_map>
#include <vector>

#include "engine/content/NodeSpec.h"
#include "engine/content/ValueSite.h"

namespace Velmor {

class Component;
class GameObject;
class Object;
class Scene;
class Transform;

// Turns checked trees (from a ContentLibrary) into objects of a scene. Create
// every tree first, then Fill once. Keep the scene's batch open from before
// Create until after Fill, so that no Awake runs before every field is set and
// every type's own check has passed; if Fill throws, nothing has run and the
// caller discards what was created.
class SceneBuilder {
public:
    // The object that stands for a template file in references (its root, kept
    // out of play). Throws ContentError naming `from`.
    using PrototypeSource =
        std::function<GameObject&(const std::filesystem::path& file, const ValueSite& from)>;

    SceneBuilder(Scene& scene, PrototypeSource prototypes);

    // Creates the objects of `root`'s tree under `parent` (a root when nullptr),
    // with their components at default values.
    GameObject& Create(const NodeSpec& root, Transform* parent = nullptr);
    // Writes every authored value of the created trees, resolving references to
    // the created objects or to prototypes, then runs each registered type's
    // Validate. Throws ContentError naming the file, object and field.
    void Fill();

private:
    struct Built {
        const NodeSpec* spec;
        GameObject* object;
        std::vector<Component*> components;  // in the order of spec->components
    };

    void CreateNode(const NodeSpec& node, Transform* parent);
    void Write(const AuthoredValue& value, void* field, const ValueSite& site);
    void WriteRef(const AuthoredValue& value, void* field, const ValueSite& site);
    // Assigns the component of `object` that the reference names, or the first the field accepts.
    void AssignComponent(const FieldType& type, void* field, const std::vector<Component*>& order,
                         const RefSpec& ref, const ValueSite& site);
    void RunChecks();

    Scene& _scene;
    PrototypeSource _prototypes;
    std::vector<Built> _built;  // creation order
    std::unordered_map<const NodeSpec*, std::size_t> _byNode;
    std::size_t _filled = 0;
};

}  // namespace Velmor
