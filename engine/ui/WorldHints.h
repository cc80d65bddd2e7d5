#pragma once

#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/World.h"

namespace Velmor {

// Short texts over the world that tell what just happened: a refusal ("Need
// 60") held over the thing that refused for a moment, a gain ("+35") rising
// from where it came. Game code calls Show; the window draws them, below the
// HUD; headless runs keep them too, so tests can see them. Ages on game time.
// Nothing else reads them: they never change the game. Main thread only.
class WorldHints final : public WorldModule {
public:
    enum class Kind { Refusal, Gain };
    struct Hint {
        Vector3 at;
        std::string text;
        Kind kind;
        float age = 0.0f;       // seconds of game time shown so far
        float lifetime = 0.0f;  // seconds of game time it shows
    };
    static constexpr float kRefusalSeconds = 1.6f;
    static constexpr float kGainSeconds = 1.2f;
    // Refusals of one text closer than this (world units) are one: walking
    // into the same refusal again restarts it rather than stacking copies.
    static constexpr float kSamePlace = 0.5f;

    // Shows `text` at the world point `at` on the world's hints; nothing when
    // the world has no WorldHints module (the host adds one) or `text` is empty.
    static void Show(World& world, const Vector3& at, std::string text, Kind kind);
    void Add(const Vector3& at, std::string text, Kind kind);

    const std::vector<Hint>& Hints() const { return _hints; }

    void AfterUpdate(float deltaSeconds) override;
    void OnSceneUnloading(Scene& scene) override;

private:
    std::vector<Hint> _hints;
};

}  // namespace Velmor
