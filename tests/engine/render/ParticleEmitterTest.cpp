/*
 * Plays particle effects in a test world and checks their life cycle: where a burst starts, that
 * it dies out, that it freezes with game time, and that looping and the particle cap hold. A
 * preset is chosen before Play, and frames then move and age the particles. The last test checks
 * that effects draw nothing from the gameplay random source.
 */
#include <gtest/gtest.h>

#include "engine/render/ParticleEmitter.h"
#include "tests/engine/core/CoreFixture.h"

namespace Velmor {
namespace {

class ParticleEmitterTest : public Testing::CoreTest {
protected:
    // The object is placed away from the origin, so a burst that ignored its transform would show
    // up in the position check.
    ParticleEmitter& Emitter(ParticlePreset preset) {
        GameObject& o = scene().CreateObject("Fx");
        o.GetTransform().SetPosition(Vector3(3, 1, 2));
        ParticleEmitter& e = o.AddComponent<ParticleEmitter>();
        e.SetPreset(preset);
        return e;
    }
};

TEST_F(ParticleEmitterTest, ABurstStartsAtTheObjectAndDiesOut) {
    ParticleEmitter& money = Emitter(ParticlePreset::Money);
    money.Play();
    ASSERT_FALSE(money.Particles().empty());
    // No frame has run since Play, so the particle must still be exactly at its start.
    EXPECT_EQ(money.Particles()[0].position, Vector3(3, 1, 2));
    EXPECT_FALSE(money.IsPlaying()) << "a burst that does not loop is done at once";
    // Playing and alive are separate: the first ends with the last burst, the second when no
    // particles are left.
    EXPECT_TRUE(money.IsAlive());
    Frames(3);
    EXPECT_GT(money.Particles()[0].position.y, 1.0f) << "money springs up";
    Frames(120);
    EXPECT_TRUE(money.Particles().empty());
    EXPECT_FALSE(money.IsAlive());
}

TEST_F(ParticleEmitterTest, FreezesWithGameTime) {
    ParticleEmitter& confetti = Emitter(ParticlePreset::Confetti);
    confetti.Play();
    Frames(2);
    // A copy, since the particle itself changes as frames run.
    const Vector3 before = confetti.Particles().at(0).position;
    world.GetTime().SetTimeScale(0.0f);
    Frames(30);
    EXPECT_EQ(confetti.Particles().at(0).position, before) << "particles move on game time";
    world.GetTime().SetTimeScale(1.0f);
    Frames(2);
    EXPECT_NE(confetti.Particles().at(0).position, before);
}

TEST_F(ParticleEmitterTest, LoopingKeepsBurstingUntilStopped) {
    GameObject& o = scene().CreateObject("Loop");
    // Authored as a looping emitter through its type's fields, as a scene file would.
    ParticleEmitter& e = o.AddComponent<ParticleEmitter>();
    const TypeInfo* type = TypeRegistry::Instance().Find("ParticleEmitter");
    ASSERT_NE(type, nullptr);
    *static_cast<bool*>(type->FindField("loop")->access(e)) = true;
    *static_cast<float*>(type->FindField("interval")->access(e)) = 0.25f;
    // Chosen after the fields are set, so the test also relies on a preset leaving loop and
    // interval as authored.
    e.SetPreset(ParticlePreset::Poof);
    e.Play();
    Frames(60);
    EXPECT_TRUE(e.IsPlaying());
    EXPECT_FALSE(e.Particles().empty())
        << "puffs last 0.7 s at most; only new bursts keep some out";
    // Passing true clears the particles already out as well, so the emitter is no longer alive
    // without another frame.
    e.Stop(true);
    EXPECT_TRUE(e.Particles().empty());
    EXPECT_FALSE(e.IsAlive());
}

TEST_F(ParticleEmitterTest, ManyBurstsStayWithinTheCap) {
    ParticleEmitter& confetti = Emitter(ParticlePreset::Confetti);
    // No frames run between the bursts, so no particle dies and the cap alone limits the count.
    for (int i = 0; i < 50; ++i)
        confetti.Play();
    EXPECT_LE(confetti.Particles().size(), static_cast<size_t>(ParticleEmitter::kMaxParticles));
}

TEST_F(ParticleEmitterTest, EffectsLeaveTheGameplayRandomSourceAlone) {
    int expected = 0;
    {
        MemoryKeyValueStore otherStore;
        // A second world that plays no effect supplies the first roll for seed 1. The comparison
        // needs the fixture's world to start from the same seed.
        World quiet(otherStore, 1);
        expected = quiet.GetRandom().Range(0, 1000000);
    }
    ParticleEmitter& confetti = Emitter(ParticlePreset::Confetti);
    confetti.Play();
    Frames(10);
    EXPECT_EQ(world.GetRandom().Range(0, 1000000), expected)
        << "a seeded run must not change when an effect plays";
}

}  // namespace
}  // namespace Velmor
