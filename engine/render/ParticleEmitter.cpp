/*
 * Spawns bursts of short-lived particles from per-preset recipes and moves them until their
 * lifetimes run out. Play emits a burst, and Update hands the frame's time to Simulate, which
 * counts down to the next burst, moves the particles and erases the expired ones. Randomness comes
 * from Roll, whose state Awake mixes with the instance id, so adding or removing a roll in Spawn
 * shifts the values of those that follow.
 */
#include "engine/render/ParticleEmitter.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Transform.h"
#include "engine/core/World.h"

namespace Velmor {

VELMOR_REGISTER_COMPONENT(ParticleEmitter);

namespace {

constexpr Color kConfettiColors[] = {{0.95f, 0.26f, 0.33f, 1.0f}, {0.99f, 0.78f, 0.18f, 1.0f},
                                     {0.25f, 0.74f, 0.45f, 1.0f}, {0.24f, 0.56f, 0.95f, 1.0f},
                                     {0.72f, 0.40f, 0.92f, 1.0f}, {1.00f, 0.55f, 0.20f, 1.0f}};

int PresetCount(ParticlePreset preset) {
    switch (preset) {
        case ParticlePreset::Money:
            return 14;
        case ParticlePreset::Confetti:
            return 70;
        case ParticlePreset::Poof:
            return 12;
        case ParticlePreset::Smile:
            return 7;
        case ParticlePreset::Sad:
            return 4;
        case ParticlePreset::Stink:
            return 3;
        case ParticlePreset::Suction:
            return 8;
    }
    // Reached only by a value outside the enum, since each named preset returns above.
    return 1;
}

}  // namespace

void ParticleEmitter::Describe(TypeBuilder<ParticleEmitter>& builder) {
    builder.Field("preset", &ParticleEmitter::_preset)
        .Field("playOnAwake", &ParticleEmitter::_playOnAwake)
        .Field("loop", &ParticleEmitter::_loop)
        .Field("count", &ParticleEmitter::_count)
        .Field("interval", &ParticleEmitter::_interval)
        .Field("scale", &ParticleEmitter::_scale);
}

void ParticleEmitter::Awake() {
    // Distinct effects should not burst in lockstep; the id is stable per run.
    _rollState ^= static_cast<std::uint32_t>(InstanceId() * 2654435761u);
    // Xorshift maps zero to zero, so a zero state would make Roll return its low bound from then
    // on.
    if (_rollState == 0)
        _rollState = 1;
    // Comes after the seeding, because the burst inside Play already draws rolls.
    if (_playOnAwake)
        Play();
}

void ParticleEmitter::Update() {
    Simulate(GetWorld().GetTime().DeltaTime());
}

void ParticleEmitter::Play() {
    _playing = true;
    // The floor of 0.05 seconds keeps a zero or negative interval from leaving the countdown
    // expired, which would burst on every step.
    _untilBurst = std::max(_interval, 0.05f);
    Burst();
    // A single burst is done at this point: Simulate emits no more, but still moves the particles
    // already out, and IsAlive holds until they are gone.
    if (!_loop)
        _playing = false;
}

void ParticleEmitter::Stop(bool clear) {
    _playing = false;
    if (clear)
        _particles.clear();
}

float ParticleEmitter::Roll(float low, float high) {
    // xorshift32: tiny, and independent of the gameplay random source.
    _rollState ^= _rollState << 13;
    _rollState ^= _rollState >> 17;
    _rollState ^= _rollState << 5;
    // The top 24 bits fit a float exactly, and dividing by 2^24 gives a fraction from 0 to just
    // under 1. A state of 0x80000000 becomes 0x800000 / 2^24 = 0.5, the middle of the range.
    return low + (high - low) * static_cast<float>(_rollState >> 8) * (1.0f / 16777216.0f);
}

Vector3 ParticleEmitter::Launch(const Vector3& out, float outLow, float outHigh, float upLow,
                                float upHigh, float scale) {
    return (out * Roll(outLow, outHigh) + Vector3(0.0f, Roll(upLow, upHigh), 0.0f)) * scale;
}

void ParticleEmitter::Burst() {
    int count = _count > 0 ? _count : PresetCount(_preset);
    Vector3 origin = GetTransform().Position();
    // The cap includes particles left from earlier bursts: with 500 still out, a burst of 70 adds
    // only 12.
    for (int i = 0; i < count && static_cast<int>(_particles.size()) < kMaxParticles; ++i)
        Spawn(origin, i);
}

void ParticleEmitter::Spawn(const Vector3& origin, int index) {
    // A zero, negative or non-finite scale falls back to 1, so it cannot spread into positions and
    // sizes.
    const float s = std::isfinite(_scale) && _scale > 0.0f ? _scale : 1.0f;
    // Zeroed, so a preset may leave out growth, spin or gravity. Drag has to be set by each
    // preset, because a drag of 0 keeps no velocity and stops the particle on its first step.
    Particle p{};
    p.position = origin;
    p.angle = Roll(0.0f, 360.0f);
    float heading = Roll(0.0f, 6.2831853f);
    Vector3 out(std::cos(heading), 0.0f, std::sin(heading));
    switch (_preset) {
        case ParticlePreset::Money: {
            bool coin = Roll(0.0f, 1.0f) < 0.5f;
            p.shape = coin ? Shape::Coin : Shape::Note;
            p.color = coin ? Color(1.0f, 0.80f, 0.20f, 1.0f) : Color(0.36f, 0.78f, 0.40f, 1.0f);
            p.velocity = Launch(out, 0.6f, 1.8f, 3.5f, 5.5f, s);
            p.size = Roll(0.22f, 0.32f) * s;
            p.lifetime = Roll(0.8f, 1.1f);
            p.spin = Roll(-360.0f, 360.0f);
            // Gravity scales along with the launch speeds, so a bigger effect follows the same arc
            // enlarged, in the same time.
            p.gravity = 9.0f * s;
            p.drag = 0.6f;
            break;
        }
        case ParticlePreset::Confetti: {
            p.shape = Roll(0.0f, 1.0f) < 0.7f ? Shape::Square : Shape::Circle;
            // The cast truncates, so a roll below 6 gives an index from 0 to 5, one for each
            // colour in the table. Changing the table's length means changing this bound.
            p.color = kConfettiColors[static_cast<int>(Roll(0.0f, 5.999f))];
            p.velocity = Launch(out, 1.0f, 4.0f, 4.0f, 8.0f, s);
            p.size = Roll(0.10f, 0.18f) * s;
            p.lifetime = Roll(1.6f, 2.4f);
            p.spin = Roll(-540.0f, 540.0f);
            p.gravity = 4.0f * s;
            p.drag = 0.25f;
            break;
        }
        case ParticlePreset::Poof: {
            p.shape = Shape::Circle;
            float grey = Roll(0.82f, 0.96f);
            p.color = Color(grey, grey, grey, 0.85f);
            p.position += out * 0.15f * s + Vector3(0.0f, Roll(0.1f, 0.5f) * s, 0.0f);
            p.velocity = Launch(out, 1.2f, 2.2f, 0.3f, 1.0f, s);
            p.size = Roll(0.35f, 0.5f) * s;
            p.growth = 0.6f * s;
            p.lifetime = Roll(0.45f, 0.7f);
            // Keeps 5% of the velocity per second, about 22% after half a second, so the puff
            // rushes out and then hangs.
            p.drag = 0.05f;
            break;
        }
        case ParticlePreset::Smile: {
            p.position += Vector3(0.0f, 2.2f * s, 0.0f);
            if (index == 0) {
                p.shape = Shape::Smiley;
                p.color = Color(1.0f, 0.86f, 0.25f, 1.0f);
                p.velocity = Vector3(0.0f, 0.9f * s, 0.0f);
                p.size = 0.75f * s;
                p.growth = 0.15f * s;
                p.lifetime = 1.5f;
                // Undoes the random angle rolled above; with spin left at zero the face stays
                // upright.
                p.angle = 0.0f;
                p.drag = 0.5f;
            } else {
                p.shape = Shape::Circle;
                p.color = Color(1.0f, 0.95f, 0.55f, 1.0f);
                p.velocity = Launch(out, 1.2f, 2.0f, 0.8f, 1.8f, s);
                p.size = Roll(0.08f, 0.14f) * s;
                p.lifetime = Roll(0.6f, 0.9f);
                p.drag = 0.2f;
            }
            break;
        }
        case ParticlePreset::Sad: {
            p.position += Vector3(0.0f, 2.2f * s, 0.0f);
            if (index == 0) {
                p.shape = Shape::Frown;
                p.color = Color(0.55f, 0.68f, 0.92f, 1.0f);
                p.velocity = Vector3(0.0f, 0.35f * s, 0.0f);
                p.size = 0.75f * s;
                p.lifetime = 1.6f;
                p.angle = 0.0f;
                p.drag = 0.4f;
            } else {
                p.shape = Shape::Circle;
                p.color = Color(0.35f, 0.55f, 0.95f, 0.9f);
                p.position += out * 0.3f * s;
                // Starts almost at rest, leaving the gravity below to pull the drops down.
                p.velocity = Vector3(0.0f, Roll(-0.2f, 0.2f), 0.0f) * s;
                p.size = Roll(0.07f, 0.1f) * s;
                p.lifetime = Roll(0.8f, 1.1f);
                p.gravity = 3.0f * s;
                p.drag = 0.6f;
            }
            break;
        }
        case ParticlePreset::Stink: {
            // Rising from anywhere on a floor about 2 units across, slow and
            // long-lived, so a looping emitter reads as a steady haze.
            p.shape = Shape::Circle;
            float green = Roll(0.62f, 0.78f);
            p.color = Color(0.6f, green, 0.3f, 0.38f);
            // The distance is rolled evenly, so particles lie denser near the middle than at the
            // rim.
            p.position += out * Roll(0.0f, 1.8f) * s + Vector3(0.0f, 0.2f * s, 0.0f);
            p.velocity = Launch(out, 0.05f, 0.2f, 0.5f, 0.9f, s);
            p.size = Roll(0.3f, 0.5f) * s;
            p.growth = 0.3f * s;
            p.lifetime = Roll(1.6f, 2.2f);
            p.drag = 0.6f;
            break;
        }
        case ParticlePreset::Suction: {
            // Starts on a ring and arrives at the centre as it fades, shrinking.
            p.shape = Shape::Circle;
            float grey = Roll(0.78f, 0.95f);
            p.color = Color(grey, grey, grey * 0.92f, 0.9f);
            // Rolled before velocity and growth because both divide by it; the range stays well
            // above zero.
            p.lifetime = Roll(0.35f, 0.5f);
            Vector3 start = out * Roll(0.9f, 1.5f) * s + Vector3(0.0f, Roll(0.1f, 0.6f) * s, 0.0f);
            p.position += start;
            // Covers the whole offset in one lifetime: from 1.2 units away with 0.4 seconds to
            // live, the speed is 3 and 3 * 0.4 = 1.2. This relies on zero gravity and on the drag
            // of 1 below, which keeps the full velocity.
            p.velocity = start * (-1.0f / p.lifetime);
            p.size = Roll(0.22f, 0.34f) * s;
            // Takes away 70% of the starting size over the lifetime, so the particle ends at about
            // 0.3 of it.
            p.growth = -p.size / p.lifetime * 0.7f;
            p.drag = 1.0f;
            break;
        }
    }
    _particles.push_back(p);
}

void ParticleEmitter::Simulate(float deltaSeconds) {
    // Written as a negated comparison so that NaN is rejected too; a zero step leaves the
    // countdown and the particles untouched.
    if (!(deltaSeconds > 0.0f) || !std::isfinite(deltaSeconds))
        return;
    if (_playing) {
        _untilBurst -= deltaSeconds;
        if (_untilBurst <= 0.0f) {
            // Adding instead of resetting carries the overshoot on: with a 1 second interval, a
            // countdown at -0.02 restarts at 0.98. One call emits at most one burst, so after a
            // long step the overdue ones follow on later calls. New particles also move in the
            // step that spawns them.
            _untilBurst += std::max(_interval, 0.05f);
            Burst();
        }
    }
    // A burst's particles share a drag: work out what it keeps of the velocity
    // this frame once per drag, not once per particle.
    float drag = 0.0f;
    float kept = 1.0f;
    bool known = false;
    for (Particle& p : _particles) {
        p.age += deltaSeconds;
        p.velocity.y -= p.gravity * deltaSeconds;
        if (!known || p.drag != drag) {
            drag = p.drag;
            // Using the step as the exponent makes slowing independent of frame rate: a drag of
            // 0.25 over two half-second steps keeps 0.5 * 0.5 = 0.25, the same as one full second.
            kept = std::pow(std::clamp(drag, 0.0f, 1.0f), deltaSeconds);
            known = true;
        }
        p.velocity *= kept;
        p.position += p.velocity * deltaSeconds;
        p.size = std::max(p.size + p.growth * deltaSeconds, 0.0f);
        p.angle += p.spin * deltaSeconds;
    }
    std::erase_if(_particles, [](const Particle& p) { return p.age >= p.lifetime; });
}

}  // namespace Velmor
