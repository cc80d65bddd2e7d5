/*
 * Refits camera views to the screen's shape from base values recorded beforehand. Process and
 * AddCamera fill the list of cameras and bases, and Resize computes each view from the base, not
 * from the camera's present value. Update watches the screen size and calls Resize when it differs
 * from the last fitted one.
 */
#include "framework/CameraInstaller.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Screen.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"

namespace Quorvel {

VELMOR_REGISTER_COMPONENT(CameraInstaller);

namespace {

// Single precision, as the designed-for values were tuned with.
constexpr float kDegreesToRadians = 0.017453292f;
constexpr float kRadiansToDegrees = 57.29578f;
constexpr float kHalf = 0.5f;

// Also catches the NaN that a 0 by 0 resolution yields, and the infinity from a zero height.
bool Usable(float aspect) {
    return std::isfinite(aspect) && aspect > 0.0f;
}

}  // namespace

void CameraInstaller::Describe(Velmor::TypeBuilder<CameraInstaller>& t) {
    t.Field("scaleFOV", &CameraInstaller::_scaleFOV)
        .Field("allCameras", &CameraInstaller::_allCameras)
        .Field("clampAspectRatio", &CameraInstaller::_clampAspectRatio)
        .Field("cameras", &CameraInstaller::_cameras)
        .Field("targetResolution", &CameraInstaller::_targetResolution)
        .Field("screenRatioClamp", &CameraInstaller::_screenRatioClamp)
        .Field("fitPortrait", &CameraInstaller::_fitPortrait)
        .Field("horizonMargin", &CameraInstaller::_horizonMargin);
}

void CameraInstaller::Configure(const Settings& settings,
                                std::vector<Velmor::Ref<Velmor::Camera>> cameras) {
    _scaleFOV = settings.scaleFOV;
    _allCameras = settings.allCameras;
    _clampAspectRatio = settings.clampAspectRatio;
    _targetResolution = settings.targetResolution;
    _screenRatioClamp = settings.screenRatioClamp;
    _fitPortrait = settings.fitPortrait;
    _horizonMargin = settings.horizonMargin;
    _cameras = std::move(cameras);
}

float CameraInstaller::BaseOf(const Velmor::Camera& camera) {
    // The one recorded number is either a size or an angle in degrees; Resize writes it back
    // through the matching setter.
    return camera.Orthographic() ? camera.OrthographicSize() : camera.FieldOfView();
}

void CameraInstaller::Process(GameSession& /*session*/) {
    if (!_scaleFOV)
        return;
    // The bases are taken from what the cameras hold now, so this must run while they still have
    // their authored views.
    _fovDictionary.clear();
    if (_allCameras) {
        for (Velmor::Camera* camera : GetScene().FindAll<Velmor::Camera>())
            _fovDictionary.emplace_back(camera, BaseOf(*camera));
    } else {
        for (const Velmor::Ref<Velmor::Camera>& camera : _cameras) {
            if (camera)
                _fovDictionary.emplace_back(camera, BaseOf(*camera));
        }
    }
    _processed = true;
    Resize();
}

float CameraInstaller::TargetAspect() const {
    // With 1920 by 1080 and a clamp of (0, 1), 1.78 becomes 1. A NaN fails both comparisons and
    // passes through to the check in Resize.
    float aspect = _targetResolution.x / _targetResolution.y;
    if (_clampAspectRatio) {
        if (aspect < _screenRatioClamp.x) {
            aspect = _screenRatioClamp.x;
        } else if (aspect > _screenRatioClamp.y) {
            aspect = _screenRatioClamp.y;
        }
    }
    return aspect;
}

void CameraInstaller::Resize() {
    if (!_scaleFOV)
        return;
    const float targetAspect = TargetAspect();
    if (!Usable(targetAspect)) {
        // This return leaves the fitted size unset, so Update comes back here every frame while
        // the screen has a size; the flag keeps that to one warning.
        if (!_warnedTarget) {
            _warnedTarget = true;
            Velmor::Log::Warning(
                "CameraInstaller on '" + GetGameObject().Path() + "': targetResolution (" +
                std::to_string(_targetResolution.x) + ", " + std::to_string(_targetResolution.y) +
                ") gives no usable aspect; the cameras keep their authored view. Set the "
                "resolution the scene was designed for");
        }
        return;
    }
    const float screenAspect = GetWorld().GetScreen().Aspect();
    if (!Usable(screenAspect))
        return;
    // For a 16:9 target, a screen aspect of 0.75 gives 1.33, and the vertical angle matches that
    // of a square screen. At 0.5 the product is 0.89, so the floor of 1 takes over and holds the
    // horizontal angle at the base.
    float fittedAspect = targetAspect;
    if (_fitPortrait && targetAspect > 1.0f && screenAspect < 1.0f)
        fittedAspect = std::max(1.0f, targetAspect * screenAspect);
    _fittedWidth = GetWorld().GetScreen().Width();
    _fittedHeight = GetWorld().GetScreen().Height();

    for (const auto& [camera, base] : _fovDictionary) {
        if (!camera)
            continue;
        // Base 60 with target 16:9 on a 4:3 screen: the horizontal half-angle is about 45.8
        // degrees, the new vertical half about 37.6, so the value is about 75.2.
        const float halfH = std::atan(fittedAspect * std::tan(base * kDegreesToRadians * kHalf));
        const float halfV = std::atan(std::tan((halfH + halfH) * kHalf) / screenAspect);
        float value = (halfV + halfV) * kRadiansToDegrees;
        if (camera->Orthographic()) {
            camera->SetOrthographicSize(value);
            continue;
        }
        float pull = 1.0f;
        // Positive when the camera looks down. The clamp keeps a rounding error just beyond 1 from
        // turning asin into NaN.
        const float pitch =
            std::asin(std::clamp(-camera->GetTransform().Forward().y, -1.0f, 1.0f)) *
            kRadiansToDegrees;
        // The top edge lies half the view above the camera's axis. With pitch 50 and margin 10 the
        // view may span 80 degrees; a value of 100 is cut to that, and the pull is tan 50 / tan
        // 40, about 1.42.
        const float highest = (pitch - _horizonMargin) * 2.0f;
        // A camera too level to meet the margin has no positive limit and keeps its full view.
        if (_horizonMargin > 0.0f && highest > 0.0f && value > highest) {
            pull = std::tan(value * kDegreesToRadians * kHalf) /
                   std::tan(highest * kDegreesToRadians * kHalf);
            value = highest;
        }
        camera->SetFieldOfView(value);
        // Set even when it is 1, which undoes the pull of an earlier, taller screen.
        camera->SetDistanceScale(pull);
    }
}

void CameraInstaller::AddCamera(Velmor::Camera& camera, bool autoResize) {
    if (!_scaleFOV)
        return;
    // Recording a camera again could take its fitted view as a base. Without `autoResize` a new
    // camera keeps its own view until the next Resize.
    if (BaseValue(camera) >= 0.0f)
        return;
    _fovDictionary.emplace_back(&camera, BaseOf(camera));
    if (autoResize)
        Resize();
}

float CameraInstaller::BaseValue(const Velmor::Camera& camera) const {
    for (const auto& [recorded, base] : _fovDictionary) {
        if (recorded.Get() == &camera)
            return base;
    }
    return -1.0f;
}

void CameraInstaller::Update() {
    if (!_processed)
        return;
    const int width = GetWorld().GetScreen().Width();
    const int height = GetWorld().GetScreen().Height();
    // Compares sizes rather than aspects, so any change of size triggers a refit.
    if (width == _fittedWidth && height == _fittedHeight)
        return;
    // A screen with no area keeps the last fit and its recorded size, so returning to that same
    // size needs no work.
    if (width <= 0 || height <= 0)
        return;
    Resize();
}

}  // namespace Quorvel
