#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/ParticlePreset.h"

namespace Velmor {

// A short particle effect played at its object's position. Particles live in
// world space (they do not follow the object once out) and move on scaled game
// time, so they freeze with the game. The simulation is cheap and runs in
// headless runs too; it draws its own rolls, never the gameplay random source,
// so effects do not change a seeded run.
class ParticleEmitter final : public Component {
public:
    enum class Shape { Square, Circle, Coin, Note, Smiley, Frown };
    struct Particle {
        Vector3 position;
        Vector3 velocity;
        Color color;
        float size;      // world units across
        float growth;    // size change per second
        float age;       // seconds
        float lifetime;  // seconds
        float angle;     // degrees about the view axis
        float spin;      // degrees per second
        float drag;      // velocity kept per second, 0..1
        float gravity;   // world units per second squared, downward
        Shape shape;
    };
    static constexpr int kMaxParticles = 512;

    // Emits one burst (the preset's own count when `count` is 0); a looping
    // emitter then keeps bursting every `interval` seconds.
    void Play();
    // Stops bursting; with `clear` the particles already out vanish too.
    void Stop(bool clear = false);
    bool IsPlaying() const { return _playing; }
    // Playing, or particles still out.
    bool IsAlive() const { return _playing || !_particles.empty(); }
    const std::vector<Particle>& Particles() const { return _particles; }
    ParticlePreset Preset() const { return _preset; }
    void SetPreset(ParticlePreset preset) { _preset = preset; }

    // Advances the particles by `deltaSeconds` of game time (Update does this).
    void Simulate(float deltaSeconds);

    void Awake() override;
    void Update() override;

    static void Describe(TypeBuilder<ParticleEmitter>& builder);

private:
    void Burst();
    // `index` is the particle's place in its burst (a face leads its sparkles).
    void Spawn(const Vector3& origin, int index);
    float Roll(float low, float high);
    // Outward along `out` at a rolled speed plus a rolled rise, times `scale`.
    Vector3 Launch(const Vector3& out, float outLow, float outHigh, float upLow, float upHigh,
                   float scale);

    ParticlePreset _preset = ParticlePreset::Money;
    bool _playOnAwake = false;
    bool _loop = false;
    int _count = 0;
    float _interval = 1.0f;
    float _scale = 1.0f;

    std::vector<Particle> _particles;
    bool _playing = false;
    float _untilBurst = 0.0f;
    std::uint32_t _rollState = 0x9e3779b9u;
};

}  // namespace Velmor
