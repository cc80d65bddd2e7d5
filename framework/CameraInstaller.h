#pragma once

#include <utility>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/TypeRegistry.h"
#include "framework/Installer.h"

namespace Velmor {
class Camera;
}

namespace Quorvel {

// Keeps each camera's horizontal view on any screen as it is at the aspect
// the scene was designed for (`targetResolution`, width by height): a camera
// whose authored vertical field of view is `base` gets
//   2 * atan(tan(base / 2) * targetAspect / screenAspect),
// the screen's aspect being Velmor::Screen's width / height. An orthographic
// camera's size goes through the same formula as if it were an angle in
// degrees. With `clampAspectRatio` the target aspect (not the screen's) is
// clamped to [`screenRatioClamp.x`, `screenRatioClamp.y`].
//
// Two extensions fit a view designed for a landscape screen to a tall one,
// both off unless authored:
// - `fitPortrait`: on a screen taller than wide the view keeps the vertical
//   angle a square screen gets and narrows, until its horizontal angle is the
//   designed vertical one, which it then keeps; the floor around the avatar
//   shows as large across the short side as on the designed screen.
// - `horizonMargin` (degrees, > 0): a perspective camera looking down keeps
//   the top edge of its view at least this far below the horizon, so a tall
//   screen shows floor, not sky; a taller view is narrowed to that and the
//   camera's DistanceScale pulls it back by the same share (whatever follows
//   the avatar moves it out along its offset), so as much floor shows.
//
// The base values are read once, in Process, so resizing never compounds.
// While either aspect is zero or not finite (a target resolution left at
// (0, 0), a headless run, a minimised window) the cameras keep what they
// have; an unusable target resolution is warned about once. Besides the
// start-up pass it follows the window: a change of the screen size rescales
// in the next frame. With `scaleFOV` off nothing is touched. Main thread only.
class CameraInstaller : public Installer {
public:
    static constexpr int kOrder = 1000;

    int Order() const override { return kOrder; }
    // Records the cameras (every active one with `allCameras`, else
    // `cameras`) with their base values, then Resize().
    void Process(GameSession& session) override;
    // Rescales every recorded camera for the current screen.
    void Resize();
    // Records one more camera unless it is recorded already (then nothing,
    // even with `autoResize`); with `autoResize` rescales them all.
    void AddCamera(Velmor::Camera& camera, bool autoResize);

    // The aspect the cameras are fitted to, after the clamp; not finite or
    // zero when the target resolution is unusable.
    float TargetAspect() const;
    // The recorded base value of `camera`, or a negative value when it is not
    // recorded.
    float BaseValue(const Velmor::Camera& camera) const;

    // For scenes built in code; a loaded scene sets these from its file.
    struct Settings {
        bool scaleFOV = false;
        bool allCameras = false;
        bool clampAspectRatio = false;
        Velmor::Vector2 targetResolution{0.0f, 0.0f};
        Velmor::Vector2 screenRatioClamp{0.0f, 1.0f};
        bool fitPortrait = false;
        float horizonMargin = 0.0f;
    };
    void Configure(const Settings& settings, std::vector<Velmor::Ref<Velmor::Camera>> cameras = {});

    void Update() override;

    static void Describe(Velmor::TypeBuilder<CameraInstaller>& t);

private:
    static float BaseOf(const Velmor::Camera& camera);

    bool _scaleFOV = false;
    bool _allCameras = false;
    bool _clampAspectRatio = false;
    std::vector<Velmor::Ref<Velmor::Camera>> _cameras;
    Velmor::Vector2 _targetResolution{0.0f, 0.0f};
    Velmor::Vector2 _screenRatioClamp{0.0f, 1.0f};
    bool _fitPortrait = false;
    float _horizonMargin = 0.0f;
    // Each recorded camera with its base value, in recording order.
    std::vector<std::pair<Velmor::Ref<Velmor::Camera>, float>> _fovDictionary;
    // The screen size the cameras were last fitted to; 0 x 0 when never.
    int _fittedWidth = 0;
    int _fittedHeight = 0;
    bool _processed = false;
    bool _warnedTarget = false;
};

}  // namespace Quorvel
