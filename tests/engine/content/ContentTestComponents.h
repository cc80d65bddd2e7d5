/*
 * Components for the content tests to load, fill and inspect. Describe ties the names used in a
 * scene file to members, Awake records what had been filled in by then, and a shared counter tells
 * tests how many components woke. The enum's name table at the end lets a field be written as
 * text.
 */
#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"

namespace Velmor::Testing {

// The name table at the end of the file repeats these values as 0, 1 and 2, so reordering here
// means changing it too.
enum class ProbeMode { Idle, Busy, Away };

// Counts Awakes of every test component, so tests can tell whether anything ran.
struct ContentAwakes {
    // Shared by the whole test program; the ContentTest constructor sets it back to zero, so
    // counts start afresh for each test.
    static inline int count = 0;
};

class ContentTarget final : public Component {
public:
    int value = 0;
    void Awake() override { ++ContentAwakes::count; }
    static void Describe(TypeBuilder<ContentTarget>& t) { t.Field("value", &ContentTarget::value); }
};

// One field of every kind a scene file can set.
class ContentProbe final : public Component {
public:
    int count = 0;
    float speed = 1.0f;
    bool flag = false;
    std::string label;
    Vector2 size{0.0f};
    Vector3 offset{0.0f};
    Vector4 tint{1.0f};
    Quaternion turn{1.0f, 0.0f, 0.0f, 0.0f};
    ProbeMode mode = ProbeMode::Idle;
    Ref<GameObject> target;
    Ref<ContentTarget> targetComponent;
    Ref<GameObject> spawnTemplate;
    std::vector<Ref<GameObject>> points;
    std::vector<int> numbers;
    std::vector<std::vector<float>> grid;

    // What Awake saw: loaders fill fields before any Awake.
    bool targetSetAtAwake = false;
    // Starts at -1, which differs from the default count of 0, so a test can tell an Awake that
    // never ran from one that ran too early.
    int countAtAwake = -1;

    void Awake() override {
        ++ContentAwakes::count;
        targetSetAtAwake = static_cast<bool>(target);
        countAtAwake = count;
    }
    static void Describe(TypeBuilder<ContentProbe>& t) {
        t.Field("count", &ContentProbe::count)
            .Field("speed", &ContentProbe::speed)
            .Field("flag", &ContentProbe::flag)
            .Field("label", &ContentProbe::label)
            .Field("size", &ContentProbe::size)
            .Field("offset", &ContentProbe::offset)
            .Field("tint", &ContentProbe::tint)
            .Field("turn", &ContentProbe::turn)
            .Field("mode", &ContentProbe::mode)
            .Field("target", &ContentProbe::target)
            .Field("targetComponent", &ContentProbe::targetComponent)
            .Field("spawnTemplate", &ContentProbe::spawnTemplate)
            .Field("points", &ContentProbe::points)
            .Field("numbers", &ContentProbe::numbers)
            .Field("grid", &ContentProbe::grid);
    }
};

// A type with its own rule on its authored values.
class ContentRange final : public Component {
public:
    int low = 0;
    int high = 0;
    void Awake() override { ++ContentAwakes::count; }
    static void Describe(TypeBuilder<ContentRange>& t) {
        t.Field("low", &ContentRange::low).Field("high", &ContentRange::high);
    }
    // An empty result means the values are accepted. Equal bounds pass; low 5 with high 3 gives
    // "high: must not be below low (5)".
    static std::string Validate(const ContentRange& r) {
        return r.high < r.low ? "high: must not be below low (" + std::to_string(r.low) + ")"
                              : std::string();
    }
};

}  // namespace Velmor::Testing

template <>
struct Velmor::EnumNames<Velmor::Testing::ProbeMode> {
    static std::vector<std::pair<std::string, int>> Get() {
        return {{"Idle", 0}, {"Busy", 1}, {"Away", 2}};
    }
};
