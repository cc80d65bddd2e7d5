/*
 * Keeps a list of short-lived hints: Show finds the world's module, Add appends or restarts a
 * hint, and AfterUpdate ages them and drops the expired.
 */
#include "engine/ui/WorldHints.h"

#include <algorithm>

namespace Velmor {

void WorldHints::Show(World& world, const Vector3& at, std::string text, Kind kind) {
    if (WorldHints* hints = world.GetModule<WorldHints>())
        hints->Add(at, std::move(text), kind);
}

void WorldHints::Add(const Vector3& at, std::string text, Kind kind) {
    if (text.empty())
        return;
    const float lifetime = kind == Kind::Refusal ? kRefusalSeconds : kGainSeconds;
    for (Hint& hint : _hints) {
        // Two gains of the same text stay separate. The distance is taken from where the hint last
        // moved to, so a repeated refusal can follow a walker any distance.
        if (kind == Kind::Refusal && hint.kind == kind && hint.text == text &&
            Distance(hint.at, at) < kSamePlace) {
            hint.at = at;
            hint.age = 0.0f;
            return;
        }
    }
    _hints.push_back({at, std::move(text), kind, 0.0f, lifetime});
}

void WorldHints::AfterUpdate(float deltaSeconds) {
    for (Hint& hint : _hints)
        hint.age += deltaSeconds;
    std::erase_if(_hints, [](const Hint& hint) { return hint.age >= hint.lifetime; });
}

void WorldHints::OnSceneUnloading(Scene& /*scene*/) {
    _hints.clear();
}

}  // namespace Velmor
