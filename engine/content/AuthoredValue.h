#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/TypeRegistry.h"

namespace Velmor {

struct NodeSpec;

// A reference as authored, and what it resolved to within its file.
struct RefSpec {
    enum class Target { None, Object, Template };
    Target target = Target::None;
    std::string path;       // object path from the file's root(s), or the template file as written
    std::string component;  // type name of the component meant; empty: the first the field accepts
    int index = 0;          // which component of that type on the object (0: the first)
    // Resolved.
    NodeSpec* node = nullptr;    // Target::Object
    int componentSlot = -1;      // index into node->components when `component` is named
    std::filesystem::path file;  // Target::Template (canonical)
};

// One checked value of a field, ready to be written through its FieldType.
struct AuthoredValue {
    const FieldType* type = nullptr;
    bool boolValue = false;
    long long intValue = 0;  // Int and Enum
    float floatValue = 0.0f;
    std::string stringValue;
    Vector4 vector{0.0f};              // Vector2/3/4; Euler degrees (x, y, z) for a Quaternion
    RefSpec ref;                       // ObjectRef, ComponentRef
    std::vector<AuthoredValue> items;  // Array
};

}  // namespace Velmor
