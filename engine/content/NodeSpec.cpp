/*
 * Copies node trees in two passes: the first duplicates each node and notes which copy stands for
 * which source, the second redirects references through those notes. The second pass has to wait
 * for the full map, since a reference may point at a node that is copied later.
 */
#include "engine/content/NodeSpec.h"

namespace Velmor {
namespace {

using NodeMap = std::unordered_map<const NodeSpec*, NodeSpec*>;

std::unique_ptr<NodeSpec> CopyTree(const NodeSpec& source, NodeSpec* parent, NodeMap& map) {
    auto copy = std::make_unique<NodeSpec>();
    copy->name = source.name;
    copy->active = source.active;
    copy->position = source.position;
    copy->eulerDegrees = source.eulerDegrees;
    copy->scale = source.scale;
    copy->components = source.components;
    copy->parent = parent;
    copy->file = source.file;
    map[&source] = copy.get();
    for (const auto& child : source.children)
        copy->children.push_back(CopyTree(*child, copy.get(), map));
    return copy;
}

// A target outside the copied subtree is not in the map and stays as it is. Recursing into items
// reaches references held in arrays.
void Remap(AuthoredValue& value, const NodeMap& map) {
    if (value.ref.node) {
        if (auto it = map.find(value.ref.node); it != map.end())
            value.ref.node = it->second;
    }
    for (AuthoredValue& item : value.items)
        Remap(item, map);
}

void RemapTree(NodeSpec& node, const NodeMap& map) {
    for (ComponentSpec& c : node.components) {
        for (FieldValueSpec& v : c.values)
            Remap(v.value, map);
    }
    for (const auto& child : node.children)
        RemapTree(*child, map);
}

}  // namespace

std::string NodeSpec::Path() const {
    std::string path = name;
    for (const NodeSpec* p = parent; p; p = p->parent)
        path = p->name + "/" + path;
    return path;
}

std::unique_ptr<NodeSpec> NodeSpec::Clone() const {
    NodeMap map;
    std::unique_ptr<NodeSpec> copy = CopyTree(*this, nullptr, map);
    RemapTree(*copy, map);
    return copy;
}

}  // namespace Velmor
