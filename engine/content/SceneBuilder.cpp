/*
 * Turns node trees into live objects in two phases. Creation walks each tree depth first, adds
 * objects with default components and records them in _built and _byNode. Filling then writes the
 * authored values into the component fields and runs the type checks last. Because every object
 * exists before any field is written, references can point forwards, backwards or across trees.
 * The records keep pointers to the NodeSpecs, so those trees must stay alive and in place until
 * Fill returns.
 */
#include "engine/content/SceneBuilder.h"

#include "engine/content/ContentError.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/TypeRegistry.h"

namespace Velmor {

SceneBuilder::SceneBuilder(Scene& scene, PrototypeSource prototypes)
    : _scene(scene), _prototypes(std::move(prototypes)) {}

GameObject& SceneBuilder::Create(const NodeSpec& root, Transform* parent) {
    // CreateNode records a node before its children, so the root lands at the size seen here. An
    // index is kept because _built may reallocate as it grows.
    const std::size_t first = _built.size();
    CreateNode(root, parent);
    return *_built[first].object;
}

void SceneBuilder::CreateNode(const NodeSpec& node, Transform* parent) {
    GameObject& object = _scene.CreateObject(node.name, parent);
    Transform& t = object.GetTransform();
    t.SetLocalPosition(node.position);
    t.SetLocalRotation(Euler(node.eulerDegrees));
    t.SetLocalScale(node.scale);
    object.SetActive(node.active);
    Built built{&node, &object, {}};
    built.components.reserve(node.components.size());
    for (const ComponentSpec& spec : node.components) {
        Component& c = object.AddComponent(spec.type->Create());
        c.SetEnabled(spec.enabled);
        // Index i here matches index i of node.components. Fill and RunChecks pair a component
        // with its spec by that position alone.
        built.components.push_back(&c);
    }
    // Taken before the push, so it is the slot this entry is about to get: with two entries
    // present, the node maps to 2.
    _byNode[&node] = _built.size();
    _built.push_back(std::move(built));
    for (const auto& child : node.children)
        CreateNode(*child, &t);
}

void SceneBuilder::Fill() {
    // _filled survives the call, so another Fill writes only entries added since. `built` refers
    // into _built, so nothing may call Create on this builder while the loop runs.
    for (; _filled < _built.size(); ++_filled) {
        const Built& built = _built[_filled];
        for (std::size_t i = 0; i < built.components.size(); ++i) {
            const ComponentSpec& spec = built.spec->components[i];
            for (const FieldValueSpec& value : spec.values) {
                const ValueSite site{value.file, built.object->Path(),
                                     spec.type->name + "." + value.field->name};
                Write(value.value, value.field->access(*built.components[i]), site);
            }
        }
    }
    // Checks wait until the last value is written, since a check may look at several fields. They
    // cover every entry, including those filled by an earlier call.
    RunChecks();
}

// The field arrives as untyped memory and the casts are unchecked, so value.type must describe the
// C++ type that is really stored there.
void SceneBuilder::Write(const AuthoredValue& value, void* field, const ValueSite& site) {
    const FieldType& type = *value.type;
    switch (type.kind) {
        case FieldKind::Bool:
            *static_cast<bool*>(field) = value.boolValue;
            break;
        case FieldKind::Int:
            *static_cast<int*>(field) = static_cast<int>(value.intValue);
            break;
        case FieldKind::Float:
            *static_cast<float*>(field) = value.floatValue;
            break;
        case FieldKind::String:
            *static_cast<std::string*>(field) = value.stringValue;
            break;
        case FieldKind::Vec2:
            *static_cast<Vector2*>(field) = Vector2(value.vector.x, value.vector.y);
            break;
        case FieldKind::Vec3:
            *static_cast<Vector3*>(field) = Vector3(value.vector);
            break;
        case FieldKind::Vec4:
            *static_cast<Vector4*>(field) = value.vector;
            break;
        // The vector holds Euler angles. They go through the same helper that CreateNode uses for
        // a node's rotation, so both are read alike.
        case FieldKind::Rotation:
            *static_cast<Quaternion*>(field) = Euler(Vector3(value.vector));
            break;
        case FieldKind::Enum:
            type.assignEnum(field, value.intValue);
            break;
        case FieldKind::ObjectRef:
        case FieldKind::ComponentRef:
            WriteRef(value, field, site);
            break;
        case FieldKind::Array:
            // Sized before any element is written, so no later growth moves an element whose
            // address is in use. Three items give indices 0 to 2, and an empty list leaves the
            // array empty.
            type.resize(field, value.items.size());
            for (std::size_t i = 0; i < value.items.size(); ++i) {
                const ValueSite item = site.Element(static_cast<std::size_t>(i));
                Write(value.items[i], type.at(field, i), item);
            }
            break;
    }
}

void SceneBuilder::WriteRef(const AuthoredValue& value, void* field, const ValueSite& site) {
    const FieldType& type = *value.type;
    const RefSpec& ref = value.ref;
    if (ref.target == RefSpec::Target::None) {
        type.assignRef(field, nullptr);
        return;
    }
    GameObject* object = nullptr;
    const std::vector<Component*>* order = nullptr;
    std::vector<Component*> prototypeOrder;
    if (ref.target == RefSpec::Target::Object) {
        // Nodes are looked up by address, so a reference must point into a tree given to this
        // builder, not at an equal node elsewhere.
        auto it = _byNode.find(ref.node);
        if (it == _byNode.end()) {
            throw ContentError(
                site.file, site.objectPath, site.field,
                "the object \"" + ref.path + "\" is not part of what is being built");
        }
        object = _built[it->second].object;
        order = &_built[it->second].components;
    } else {
        // This call may build the template on the spot. It returns just an object, without a Built
        // entry, so the component order is read from the object itself.
        object = &_prototypes(ref.file, site);
        for (const auto& c : object->Components())
            prototypeOrder.push_back(c.get());
        order = &prototypeOrder;
    }
    if (type.kind == FieldKind::ObjectRef) {
        type.assignRef(field, object);
        return;
    }
    AssignComponent(type, field, *order, ref, site);
}

void SceneBuilder::AssignComponent(const FieldType& type, void* field,
                                   const std::vector<Component*>& order, const RefSpec& ref,
                                   const ValueSite& site) {
    const std::string shown = ref.target == RefSpec::Target::Template
                                  ? "template \"" + ref.path + "\""
                                  : "object \"" + ref.path + "\"";
    if (!ref.component.empty()) {
        int seen = 0;
        for (Component* c : order) {
            // seen++ is reached only when the name matches, so it counts components of that name.
            // With index 1, the first match compares 0 and is passed over, and the second compares
            // 1 and is taken.
            if (!c->Type() || c->Type()->name != ref.component || seen++ != ref.index)
                continue;
            if (type.assignRef(field, c))
                return;
            // A component picked by name that the field rejects is an error. The search does not
            // move on to another one.
            throw ContentError(site.file, site.objectPath, site.field,
                               "the " + ref.component + " on the " + shown +
                                   " is not of the type this field holds");
        }
        // Also reached when the index is too high, such as index 2 with two components of that
        // name.
        throw ContentError(site.file, site.objectPath, site.field,
                           "the " + shown + " has no " + ref.component);
    }
    // With no component named, assignRef doubles as the type test: the first component it accepts
    // is assigned and ends the search.
    for (Component* c : order) {
        if (type.assignRef(field, c))
            return;
    }
    std::string present;
    for (Component* c : order)
        present += (present.empty() ? "" : ", ") + (c->Type() ? c->Type()->name : "?");
    throw ContentError(site.file, site.objectPath, site.field,
                       "the " + shown + " has no component of the type this field holds (it has: " +
                           (present.empty() ? std::string("none") : present) + ")");
}

void SceneBuilder::RunChecks() {
    for (const Built& built : _built) {
        for (std::size_t i = 0; i < built.components.size(); ++i) {
            const TypeInfo& type = *built.spec->components[i].type;
            if (!type.validate)
                continue;
            // An empty string means the check passed. The first problem found throws, so later
            // components go unchecked.
            std::string problem = type.validate(*built.components[i]);
            if (problem.empty())
                continue;
            // Checks name the field first ("state: ..."); put it where messages name fields.
            std::string field = type.name;
            if (const std::size_t colon = problem.find(": "); colon != std::string::npos) {
                // For a type Door with a field state, "state: too low" becomes field "Door.state"
                // and problem "too low". If the prefix is no field of the type, the text stays
                // whole and just the type is named.
                if (type.FindField(problem.substr(0, colon))) {
                    field.append(".").append(problem, 0, colon);
                    problem = problem.substr(colon + 2);
                }
            }
            throw ContentError(built.spec->file, built.object->Path(), field, problem);
        }
    }
}

}  // namespace Velmor
