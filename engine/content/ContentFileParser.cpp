/*
 * Turns one scene or template file into a tree of NodeSpecs in two passes. ParseNode first builds
 * the tree from the top down, checking keys and values as it goes; a template instance starts as a
 * clone of the template's tree and is then changed by this file. ResolveTree runs once every root
 * exists, so a reference may name an object that comes later in the file. Anything unusable throws
 * ContentError, so a caller gets a whole tree or none.
 */
#include "engine/content/ContentFileParser.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <initializer_list>
#include <string_view>

#include "engine/content/ContentError.h"
#include "engine/content/ContentLibrary.h"
#include "engine/content/FieldValueParser.h"
#include "engine/content/JsonFile.h"
#include "engine/core/TypeRegistry.h"

namespace Velmor {

using Json = nlohmann::json;
namespace fs = std::filesystem;

namespace {

std::string Join(std::initializer_list<const char*> keys) {
    std::string out;
    for (const char* k : keys)
        out += (out.empty() ? "" : ", ") + std::string(k);
    return out;
}

std::string ChildPath(const std::string& parentPath, const std::string& name) {
    return parentPath.empty() ? name : parentPath + "/" + name;
}

std::string FieldLabel(const ComponentSpec& component, const std::string& field) {
    return component.type->name + "." + field;
}

// Levels of objects in the tree (1 for a lone object); trees are never deeper
// than ContentLibrary::kMaxDepth.
int Height(const NodeSpec& node) {
    int below = 0;
    for (const auto& child : node.children)
        below = std::max(below, Height(*child));
    return below + 1;
}

// Finds the component numbered `index` among those whose type has exactly this name; derived types
// do not count. With Light, Door, Light, index 1 of Light is slot 2. Returns -1 when there are too
// few.
int FindSlot(const NodeSpec& node, const std::string& typeName, int index) {
    int seen = 0;
    for (std::size_t i = 0; i < node.components.size(); ++i) {
        if (node.components[i].type->name != typeName)
            continue;
        if (seen++ == index)
            return static_cast<int>(i);
    }
    return -1;
}

// Keeps at most one value per field. An override replaces the template's whole entry, its file and
// resolved flag included, so a reference given here is looked up in this file's tree.
void SetValue(ComponentSpec& component, FieldValueSpec value) {
    for (FieldValueSpec& existing : component.values) {
        if (existing.field == value.field) {
            existing = std::move(value);
            return;
        }
    }
    component.values.push_back(std::move(value));
}

}  // namespace

// The label is made from the member _file, since the parameter has been moved from by then; _file
// must therefore stay declared before _label. `baseDepth` is how deep this file's root sits in the
// tree being built around it.
ContentFileParser::ContentFileParser(ContentLibrary& library, fs::path file, int baseDepth)
    : _library(library),
      _file(std::move(file)),
      _label(library.Root().Label(_file)),
      _baseDepth(baseDepth) {}

// Always throws. Callers depend on that: the code after a Refuse uses the value as if the check
// had passed.
void ContentFileParser::Refuse(const std::string& objectPath, const std::string& field,
                               const std::string& problem) const {
    throw ContentError(_label, objectPath, field, problem);
}

Json ContentFileParser::ReadJson() const {
    return ReadJsonFile(_file, _label);
}

std::unique_ptr<SceneSpec> ContentFileParser::ParseScene() {
    const Json doc = ReadJson();
    if (!doc.is_object())
        Refuse({}, {}, "a scene file holds one object: {\"name\": ..., \"objects\": [...]}");
    // Unknown keys are refused rather than skipped, so a misspelled "objects" is reported under
    // the name the author wrote.
    for (const auto& [key, value] : doc.items()) {
        if (key != "name" && key != "objects")
            Refuse({}, key, "unknown key (keys of a scene: name, objects)");
    }
    auto scene = std::make_unique<SceneSpec>();
    scene->file = _label;
    scene->name = _file.stem().string();
    // The file's stem stays as the name when none is given. On a const Json, operator[] needs a
    // key that exists, which is why each read here follows a contains().
    if (doc.contains("name")) {
        if (!doc["name"].is_string() || doc["name"].get<std::string>().empty()) {
            Refuse({}, "name", "expected the scene's name, not " + DescribeJson(doc["name"]));
        }
        scene->name = doc["name"].get<std::string>();
    }
    if (!doc.contains("objects") || !doc["objects"].is_array()) {
        Refuse({}, "objects", "a scene needs \"objects\": [the root objects]");
    }
    for (const Json& object : doc["objects"])
        scene->roots.push_back(ParseNode(object, nullptr, 0, {}));
    // All roots are gathered before the first is resolved, because a reference in one root may
    // lead into another. The pointers stay good when `scene` is returned, as the nodes themselves
    // do not move.
    for (const auto& root : scene->roots)
        _roots.push_back(root.get());
    for (const auto& root : scene->roots)
        ResolveTree(*root);
    return scene;
}

std::unique_ptr<NodeSpec> ContentFileParser::ParseTemplate() {
    const Json doc = ReadJson();
    if (!doc.is_object())
        Refuse({}, {}, "a template file holds one object: {\"name\": ..., \"components\": [...]}");
    std::unique_ptr<NodeSpec> root = ParseNode(doc, nullptr, 0, {});
    // A template has one root, so its object references start with that root's name. _roots is
    // never cleared: a parser is for one file.
    _roots.push_back(root.get());
    ResolveTree(*root);
    return root;
}

// Builds one object and everything below it. The order is fixed: the node gets its name and parent
// first, since Path() and the messages need them, then its transform, overrides, components and
// children. `depth` counts from this file's root, which is 0.
std::unique_ptr<NodeSpec> ContentFileParser::ParseNode(const Json& json, NodeSpec* parent,
                                                       int depth, const std::string& where) {
    const std::string parentPath = parent ? parent->Path() : std::string();
    if (!json.is_object())
        Refuse(parentPath, {}, "expected an object {\"name\": ...}, not " + DescribeJson(json));
    std::string name;
    if (json.contains("name")) {
        const Json& n = json["name"];
        if (!n.is_string() || n.get<std::string>().empty()) {
            Refuse(ChildPath(parentPath, where), "name",
                   "expected a non-empty string, not " + DescribeJson(n));
        }
        name = n.get<std::string>();
        if (name.find('/') != std::string::npos) {
            Refuse(ChildPath(parentPath, name), "name",
                   "a name cannot hold '/', which separates names in paths");
        }
    }
    // An instance may leave out its name and keep the template's; until that is known, messages
    // show "?" in its place.
    const std::string path = ChildPath(parentPath, name.empty() ? "?" : name);
    // Tested before going further down, so it also bounds the recursion. Depths count from 0: with
    // a limit of 5, an object at depth 4 is the last one allowed.
    if (_baseDepth + depth >= ContentLibrary::kMaxDepth) {
        Refuse(path, {},
               "objects nest deeper than " + std::to_string(ContentLibrary::kMaxDepth) + " levels");
    }
    const bool isInstance = json.contains("template");
    for (const auto& item : json.items()) {
        const std::string& key = item.key();
        static const char* const kKeys[] = {"name",     "active",   "position",
                                            "rotation", "scale",    "components",
                                            "children", "template", "overrides"};
        if (std::find_if(std::begin(kKeys), std::end(kKeys),
                         [&](const char* k) { return key == k; }) == std::end(kKeys)) {
            Refuse(path, key,
                   "unknown key (keys of an object: " +
                       Join({"name", "active", "position", "rotation", "scale", "components",
                             "children", "template", "overrides"}) +
                       ")");
        }
    }
    if (json.contains("overrides") && !isInstance) {
        Refuse(path, "overrides",
               "only a template instance has overrides; add \"template\" or move the values");
    }

    std::unique_ptr<NodeSpec> node;
    if (isInstance) {
        node = InstanceTemplate(json, parent, depth, path);
        // Set before any later Path() call, so messages and override lookups use the instance's
        // own name.
        if (!name.empty())
            node->name = name;
    } else {
        if (name.empty())
            Refuse(path, "name", "every object needs a \"name\"");
        node = std::make_unique<NodeSpec>();
        node->name = name;
        node->parent = parent;
        node->file = _label;
    }
    ParseTransform(json, *node, node->Path());
    // Overrides run before this file's components and children are added, so they can only reach
    // what the template brought. They also run after the instance's own transform, so an override
    // of its root has the last word.
    if (json.contains("overrides")) {
        const Json& overrides = json["overrides"];
        if (!overrides.is_array()) {
            Refuse(node->Path(), "overrides",
                   "expected an array of overrides, not " + DescribeJson(overrides));
        }
        for (std::size_t i = 0; i < overrides.size(); ++i)
            ApplyOverride(overrides[i], *node, i);
    }
    if (json.contains("components"))
        ParseComponents(json["components"], *node);
    if (json.contains("children"))
        ParseChildren(json["children"], *node, depth);
    return node;
}

// Makes a private copy of a template's tree for one place in this file. The caller gives it its
// name and applies the overrides.
std::unique_ptr<NodeSpec> ContentFileParser::InstanceTemplate(const Json& json, NodeSpec* parent,
                                                              int depth, const std::string& where) {
    const Json& t = json["template"];
    if (!t.is_string())
        Refuse(where, "template",
               "expected a template file such as \"templates/Guest.json\", not " + DescribeJson(t));
    const ValueSite site{_label, where, "template"};
    const fs::path file = _library.ResolveFile(t.get<std::string>(), site);
    // The depth is passed on so that a template read now is measured from the outermost root. The
    // height test below covers the whole copy: an object at depth 3 with a template two levels
    // high fills levels 4 and 5, which a limit of 5 still allows.
    const NodeSpec& original = _library.Template(file, site, _baseDepth + depth);
    // A template read earlier was checked on its own; here it may sit deep.
    if (_baseDepth + depth + Height(original) > ContentLibrary::kMaxDepth) {
        Refuse(where, "template",
               "objects nest deeper than " + std::to_string(ContentLibrary::kMaxDepth) +
                   " levels with those of " + ShownText(t.get<std::string>()));
    }
    // The original may serve other instances, so the overrides must work on a clone.
    std::unique_ptr<NodeSpec> node = original.Clone();
    node->parent = parent;
    return node;
}

// Shared by objects and overrides. A key that is absent leaves the node's value alone, which is
// how an instance keeps the template's placement. Rotation is checked as a Quaternion field, whose
// authored form is Euler degrees, and is stored as those degrees.
void ContentFileParser::ParseTransform(const Json& json, NodeSpec& node,
                                       const std::string& objectPath) {
    auto read = [&](const char* key, const FieldType& type) {
        return ParseFieldValue(json[key], type, ValueSite{_label, objectPath, key});
    };
    if (json.contains("active"))
        node.active = read("active", FieldTypeOf<bool>()).boolValue;
    if (json.contains("position"))
        node.position = Vector3(read("position", FieldTypeOf<Vector3>()).vector);
    if (json.contains("rotation"))
        node.eulerDegrees = Vector3(read("rotation", FieldTypeOf<Quaternion>()).vector);
    if (json.contains("scale"))
        node.scale = Vector3(read("scale", FieldTypeOf<Vector3>()).vector);
}

// Appends to the node's components. On an instance they follow the template's own, so slot numbers
// already found for references into the template's objects stay right.
void ContentFileParser::ParseComponents(const Json& json, NodeSpec& node) {
    const std::string path = node.Path();
    if (!json.is_array())
        Refuse(path, "components", "expected an array of components, not " + DescribeJson(json));
    for (std::size_t i = 0; i < json.size(); ++i) {
        const Json& c = json[i];
        const std::string at = "components[" + std::to_string(i) + "]";
        if (!c.is_object() || !c.contains("type") || !c["type"].is_string()) {
            Refuse(path, at,
                   "expected {\"type\": \"TypeName\", \"fields\": {...}}, not " + DescribeJson(c));
        }
        const std::string typeName = c["type"].get<std::string>();
        const TypeInfo* type = TypeRegistry::Instance().Find(typeName);
        if (!type)
            Refuse(path, at, "unknown component type " + ShownText(typeName));
        // A registered type without a create function can be found by name but not be built, so it
        // is refused here, where the file and object can still be named.
        if (!type->create)
            Refuse(path, at,
                   "component type \"" + typeName + "\" is abstract; name a concrete type");
        for (const auto& [key, value] : c.items()) {
            if (key != "type" && key != "enabled" && key != "fields") {
                Refuse(path, typeName + "." + key,
                       "unknown key (keys of a component: type, enabled, fields)");
            }
        }
        ComponentSpec component;
        // Set before the fields are read: ParseFields looks them up in the type and uses its name
        // in messages.
        component.type = type;
        if (c.contains("enabled")) {
            component.enabled = ParseFieldValue(c["enabled"], FieldTypeOf<bool>(),
                                                ValueSite{_label, path, typeName + ".enabled"})
                                    .boolValue;
        }
        if (c.contains("fields"))
            ParseFields(c["fields"], component, node);
        node.components.push_back(std::move(component));
    }
}

// Used for new components and for overrides alike; SetValue decides between adding and replacing.
// Fields not mentioned get no entry, or keep the one the template gave them.
void ContentFileParser::ParseFields(const Json& json, ComponentSpec& component,
                                    const NodeSpec& node) {
    const std::string path = node.Path();
    if (!json.is_object()) {
        Refuse(path, component.type->name + ".fields",
               "expected an object of field values, not " + DescribeJson(json));
    }
    for (const auto& [key, value] : json.items()) {
        const FieldInfo* field = component.type->FindField(key);
        if (!field) {
            // The message lists the fields the type does have, so a typo can be put right without
            // opening the code.
            std::string known;
            for (const FieldInfo& f : component.type->fields)
                known += (known.empty() ? "" : ", ") + f.name;
            Refuse(
                path, FieldLabel(component, key),
                "no such field" + (known.empty() ? std::string(" (the type has no authored fields)")
                                                 : " (fields: " + known + ")"));
        }
        FieldValueSpec spec;
        spec.field = field;
        // Each value remembers the file that set it, since one component can hold values from both
        // a template and the file that overrides it.
        spec.file = _label;
        spec.value = ParseFieldValue(value, *field->type,
                                     ValueSite{_label, path, FieldLabel(component, key)});
        SetValue(component, std::move(spec));
    }
}

// Changes one object inside an instance and, if named, one of its components. `entry` is the
// position in the array and serves the messages, such as "overrides[2].path". Later entries are
// applied over earlier ones.
void ContentFileParser::ApplyOverride(const Json& json, NodeSpec& instance, std::size_t entry) {
    const std::string instancePath = instance.Path();
    const std::string at = "overrides[" + std::to_string(entry) + "]";
    if (!json.is_object())
        Refuse(instancePath, at,
               "expected an object {\"path\": ..., ...}, not " + DescribeJson(json));
    for (const auto& item : json.items()) {
        const std::string& key = item.key();
        static const char* const kKeys[] = {"path",      "active", "position", "rotation", "scale",
                                            "component", "index",  "enabled",  "fields"};
        if (std::find_if(std::begin(kKeys), std::end(kKeys),
                         [&](const char* k) { return key == k; }) == std::end(kKeys)) {
            Refuse(instancePath, at + "." + key,
                   "unknown key (keys of an override: " +
                       Join({"path", "active", "position", "rotation", "scale", "component",
                             "index", "enabled", "fields"}) +
                       ")");
        }
    }
    // Without a path, or with an empty one, the override is for the instance's root.
    NodeSpec* target = &instance;
    if (json.contains("path")) {
        const Json& p = json["path"];
        if (!p.is_string())
            Refuse(instancePath, at + ".path",
                   "expected a path inside the instance, not " + DescribeJson(p));
        if (!p.get<std::string>().empty()) {
            // The search starts among the instance's children, so a path leaves out the root's
            // name and goes on working when the instance is renamed: "Body/Hand", not
            // "Guest/Body/Hand".
            std::vector<NodeSpec*> children;
            for (const auto& c : instance.children)
                children.push_back(c.get());
            target = FindNode(children, p.get<std::string>(),
                              ValueSite{_label, instancePath, at + ".path"}, instance.name);
        }
    }
    const std::string path = target->Path();
    ParseTransform(json, *target, path);
    const bool namesComponent = json.contains("component");
    // An override of the transform alone is complete without a component. The other three keys
    // mean nothing without one, so they are refused rather than ignored.
    if (!namesComponent &&
        (json.contains("fields") || json.contains("enabled") || json.contains("index"))) {
        Refuse(path, at, "name the \"component\" whose fields or enabled flag this override sets");
    }
    if (!namesComponent)
        return;
    const Json& c = json["component"];
    if (!c.is_string())
        Refuse(path, at + ".component", "expected a component type name, not " + DescribeJson(c));
    int index = 0;
    if (json.contains("index")) {
        index = static_cast<int>(ParseFieldValue(json["index"], FieldTypeOf<int>(),
                                                 ValueSite{_label, path, at + ".index"})
                                     .intValue);
    }
    // The index counts from 0 among components of that type, so 1 is the second. A negative index
    // becomes -1 and ends in the same refusal as one that is too high.
    const int slot = index < 0 ? -1 : FindSlot(*target, c.get<std::string>(), index);
    if (slot < 0) {
        Refuse(path, at + ".component",
               "the template's object has no " + c.get<std::string>() +
                   (index > 0 ? " number " + std::to_string(index) : std::string()) +
                   " to override; add it under \"components\" instead");
    }
    // A reference into the vector, so nothing may add to the target's components while it is in
    // use; ParseFields changes only the values within it.
    ComponentSpec& component = target->components[static_cast<std::size_t>(slot)];
    if (json.contains("enabled")) {
        component.enabled =
            ParseFieldValue(json["enabled"], FieldTypeOf<bool>(),
                            ValueSite{_label, path, component.type->name + ".enabled"})
                .boolValue;
    }
    if (json.contains("fields"))
        ParseFields(json["fields"], component, *target);
}

void ContentFileParser::ParseChildren(const Json& json, NodeSpec& node, int depth) {
    if (!json.is_array())
        Refuse(node.Path(), "children", "expected an array of objects, not " + DescribeJson(json));
    // Each child stores the address of `node` as its parent. That holds because the node lives on
    // the heap and stays put when its unique_ptr is moved. On an instance the new children come
    // after the template's.
    for (const Json& child : json)
        node.children.push_back(ParseNode(child, &node, depth + 1, {}));
}

// Second pass, from each root down.
void ContentFileParser::ResolveTree(NodeSpec& node) {
    for (ComponentSpec& component : node.components) {
        for (FieldValueSpec& value : component.values) {
            // Values cloned from a template were resolved when that file was parsed. Their paths
            // start at the template's root, so looking them up among this file's roots would fail
            // or find another object.
            if (value.resolved)
                continue;
            Resolve(value.value,
                    ValueSite{_label, node.Path(), FieldLabel(component, value.field->name)});
            value.resolved = true;
        }
    }
    for (const auto& child : node.children)
        ResolveTree(*child);
}

// Resolves the references in one value. Array elements come first, each under its own label so
// that a message names the element. A value that refers to nothing passes through unchanged.
void ContentFileParser::Resolve(AuthoredValue& value, const ValueSite& site) {
    for (std::size_t i = 0; i < value.items.size(); ++i) {
        const ValueSite item = site.Element(static_cast<std::size_t>(i));
        Resolve(value.items[i], item);
    }
    RefSpec& ref = value.ref;
    if (ref.target == RefSpec::Target::Object) {
        // FindNode throws rather than return null, so the node can be used at once. The empty
        // scope marks a path that starts at the file's roots.
        ref.node = FindNode(_roots, ref.path, site, {});
        // With no component named, the slot stays -1, which leaves the choice to the field's own
        // type.
        if (!ref.component.empty()) {
            ref.componentSlot = FindSlot(*ref.node, ref.component, ref.index);
            if (ref.componentSlot < 0) {
                throw ContentError(
                    site.file, site.objectPath, site.field,
                    "the object \"" + ref.path + "\" has no " + ref.component +
                        (ref.index > 0 ? " number " + std::to_string(ref.index) : std::string()));
            }
        }
    } else if (ref.target == RefSpec::Target::Template) {
        ref.file = _library.ResolveFile(ref.path, site);
        // Only a file name here: the template is read (and its component looked
        // up) once the outermost file is done, since it may refer back to a
        // template being read now, which is no cycle.
        _library.QueueTemplateCheck(ref, site);
    }
}

// Walks `path` one name at a time, beginning with `candidates` and going on to the children of
// each match. For "Hotel/Hall/Desk" it looks for Hotel among the candidates, Hall under it, then
// Desk. `scope` names the object that owns the candidates and is used only in messages. It returns
// a node or throws.
NodeSpec* ContentFileParser::FindNode(const std::vector<NodeSpec*>& candidates,
                                      const std::string& path, const ValueSite& site,
                                      const std::string& scope) const {
    const std::string shownPath = ShownText(path);
    std::vector<NodeSpec*> level = candidates;
    NodeSpec* found = nullptr;
    std::string walked;
    std::size_t start = 0;
    while (true) {
        const std::size_t slash = path.find('/', start);
        const std::string name =
            path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        // Catches an empty path as well as a leading, trailing or doubled slash, as in
        // "Hall//Desk".
        if (name.empty()) {
            throw ContentError(
                site.file, site.objectPath, site.field,
                "the path " + shownPath + " has an empty name; write names joined by '/'");
        }
        found = nullptr;
        // The whole level is counted instead of stopping at the first match, so twins are reported
        // and not picked by order. Only names on the path have to be unique among their siblings;
        // duplicates elsewhere do no harm.
        int matches = 0;
        for (NodeSpec* n : level) {
            if (n->name == name) {
                found = found ? found : n;
                ++matches;
            }
        }
        const std::string here = walked.empty() ? name : walked + "/" + name;
        if (matches == 0) {
            // The message names the place where the walk stopped: the file's roots, the owner in
            // `scope`, or the part of the path already matched.
            throw ContentError(site.file, site.objectPath, site.field,
                               "no object at " + shownPath +
                                   (walked.empty() && scope.empty()
                                        ? std::string(" (no root named \"" + name + "\")")
                                        : " (\"" + (walked.empty() ? scope : walked) +
                                              "\" has no child \"" + name + "\")"));
        }
        if (matches > 1) {
            throw ContentError(site.file, site.objectPath, site.field,
                               "the path " + shownPath +
                                   " is ambiguous: " + std::to_string(matches) +
                                   " objects are at \"" + here + "\"; give them distinct names");
        }
        if (slash == std::string::npos)
            return found;
        // One name is settled: the matched part grows for the messages, and the next round
        // searches only that object's children.
        walked = here;
        level.clear();
        for (const auto& child : found->children)
            level.push_back(child.get());
        start = slash + 1;
    }
}

}  // namespace Velmor
