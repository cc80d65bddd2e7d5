#pragma once

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/content/AuthoredValue.h"
#include "engine/core/Math.h"

namespace Velmor {

struct TypeInfo;
struct FieldInfo;

// The checked content of scene and template files, with template instances
// expanded and references resolved: what the SceneBuilder turns into objects.

// One authored field value. `file` is the file that wrote it; its references
// were resolved against that file's tree.
struct FieldValueSpec {
    const FieldInfo* field = nullptr;
    AuthoredValue value;
    std::string file;
    bool resolved = false;
};

struct ComponentSpec {
    const TypeInfo* type = nullptr;
    bool enabled = true;
    std::vector<FieldValueSpec> values;  // in authored order, at most one per field
};

struct NodeSpec {
    std::string name;
    bool active = true;
    Vector3 position{0.0f};
    Vector3 eulerDegrees{0.0f};
    Vector3 scale{1.0f};
    std::vector<ComponentSpec> components;
    std::vector<std::unique_ptr<NodeSpec>> children;
    NodeSpec* parent = nullptr;
    std::string file;  // the file that authored this object (a template's, for its copies)

    // Names from the root of its tree, e.g. "Hotel/Hall/Desk".
    std::string Path() const;
    // Copies this subtree; references between its nodes point at the copies.
    std::unique_ptr<NodeSpec> Clone() const;
};

struct SceneSpec {
    std::string name;
    std::string file;  // label of the scene file
    std::vector<std::unique_ptr<NodeSpec>> roots;
};

}  // namespace Velmor
