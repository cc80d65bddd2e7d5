#pragma once

#include <cstdint>

namespace Velmor {

// Game time of a world. Game time runs at the time scale: 0 stops it (timers,
// waits and tweens freeze), 1 is real speed. Written only by the World's loop.
class Time {
public:
    // Seconds of game time each fixed step (physics) takes.
    static constexpr float kFixedStepSeconds = 0.02f;

    // Seconds of game time this frame took (the fixed step inside FixedUpdate).
    float DeltaTime() const { return _inFixedStep ? _fixedDeltaTime : _deltaTime; }
    float UnscaledDeltaTime() const { return _unscaledDeltaTime; }
    float FixedDeltaTime() const { return _fixedDeltaTime; }
    float TimeScale() const { return _timeScale; }
    // [Limit: >= 0] A negative or non-finite value counts as 0.
    void SetTimeScale(float scale);
    // Seconds of game time since the world started.
    double GameTime() const { return _gameTime; }
    double UnscaledTime() const { return _unscaledTime; }
    // Frames begun so far; the first frame is 1.
    std::uint64_t FrameCount() const { return _frameCount; }
    bool InFixedStep() const { return _inFixedStep; }
    // How far game time has run past the last fixed step, as a share of one
    // step in [0, 1]: where drawing stands between the last two steps.
    float FixedStepFraction() const;

private:
    friend class World;
    float _deltaTime = 0.0f;
    float _unscaledDeltaTime = 0.0f;
    float _fixedDeltaTime = kFixedStepSeconds;
    float _timeScale = 1.0f;
    double _gameTime = 0.0;
    double _unscaledTime = 0.0;
    double _fixedAccumulator = 0.0;
    std::uint64_t _frameCount = 0;
    bool _inFixedStep = false;
};

}  // namespace Velmor
