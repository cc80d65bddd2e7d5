/*
 * Measures how different two colours look to a given kind of colour vision. Each colour is turned
 * into linear light, passed through the matrix for that vision, encoded as sRGB again and
 * converted to CIELAB, where the two results are compared. The functions keep no state apart from
 * the constant matrices, so calls may come in any order. Colour channels are expected in the range
 * 0 to 1.
 */
#pragma once

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/core/Math.h"

namespace Bellhop::Testing {

// How a colour looks to a dichromat: the Machado, Oliveira and Fernandes
// (2009) matrices at full severity, applied to linear RGB; and the CIEDE2000
// difference between two colours, the usual measure of "can they be told
// apart". Test code: the game never simulates vision.
enum class Vision { Normal, Protanopia, Deuteranopia, Tritanopia };

struct Lab {
    double l, a, b;
};

namespace ColourVision {

using Matrix = std::array<std::array<double, 3>, 3>;

// Each row gives one output channel as weights of the red, green and blue inputs. The rows add up
// to 1 within rounding, so greys keep their colour under each matrix. Normal vision uses the
// identity and so takes the same path as the others.
inline const Matrix& MatrixOf(Vision vision) {
    static const Matrix kNormal{{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}};
    static const Matrix kProtanopia{{{0.152286, 1.052583, -0.204868},
                                     {0.114503, 0.786281, 0.099216},
                                     {-0.003882, -0.048116, 1.051998}}};
    static const Matrix kDeuteranopia{{{0.367322, 0.860646, -0.227968},
                                       {0.280085, 0.672501, 0.047413},
                                       {-0.011820, 0.042940, 0.968881}}};
    static const Matrix kTritanopia{{{1.255528, -0.076749, -0.178779},
                                     {-0.078411, 0.930809, 0.147602},
                                     {0.004733, 0.691367, 0.303900}}};
    switch (vision) {
        case Vision::Protanopia:
            return kProtanopia;
        case Vision::Deuteranopia:
            return kDeuteranopia;
        case Vision::Tritanopia:
            return kTritanopia;
        case Vision::Normal:
            break;
    }
    return kNormal;
}

// The straight part near black and the power curve meet at the cut; 0.5 becomes about 0.214.
// ToSrgb is the inverse, with its cut given in linear light.
inline double ToLinear(double c) {
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}
inline double ToSrgb(double c) {
    return c <= 0.0031308 ? c * 12.92 : 1.055 * std::pow(c, 1.0 / 2.4) - 0.055;
}

// `color` (sRGB, alpha ignored) as seen with `vision`, in sRGB.
inline std::array<double, 3> Simulate(const Velmor::Color& color, Vision vision) {
    const std::array<double, 3> in{ToLinear(color.x), ToLinear(color.y), ToLinear(color.z)};
    const Matrix& m = MatrixOf(vision);
    std::array<double, 3> out{};
    for (int i = 0; i < 3; ++i) {
        const double v = m[i][0] * in[0] + m[i][1] * in[1] + m[i][2] * in[2];
        // The matrices can leave the displayable range: pure green under protanopia gives red
        // 1.053 and blue -0.048, which become 1 and 0.
        out[i] = ToSrgb(std::clamp(v, 0.0, 1.0));
    }
    return out;
}

// sRGB (D65) to CIELAB.
inline Lab ToLab(const std::array<double, 3>& rgb) {
    const double r = ToLinear(rgb[0]), g = ToLinear(rgb[1]), b = ToLinear(rgb[2]);
    // Dividing by the D65 white point brings white to about 1 on each axis, hence l = 100 with a
    // and b near 0.
    const double x = (0.4124 * r + 0.3576 * g + 0.1805 * b) / 0.95047;
    const double y = 0.2126 * r + 0.7152 * g + 0.0722 * b;
    const double z = (0.0193 * r + 0.1192 * g + 0.9505 * b) / 1.08883;
    auto f = [](double t) {
        return t > 216.0 / 24389.0 ? std::cbrt(t) : (24389.0 / 27.0 * t + 16.0) / 116.0;
    };
    return {116.0 * f(y) - 16.0, 500.0 * (f(x) - f(y)), 200.0 * (f(y) - f(z))};
}

inline double DeltaE2000(const Lab& p, const Lab& q) {
    constexpr double kPi = 3.14159265358979323846;
    auto rad = [](double degrees) { return degrees * kPi / 180.0; };
    auto pow7 = [](double v) { return std::pow(v, 7.0); };
    const double c1 = std::hypot(p.a, p.b), c2 = std::hypot(q.a, q.b);
    const double cMean = (c1 + c2) / 2.0;
    // Stretches the a axis by up to half for near-grey colours and hardly at all for vivid ones.
    // The constant 25^7 keeps the division defined when both chromas are 0.
    const double g = 0.5 * (1.0 - std::sqrt(pow7(cMean) / (pow7(cMean) + pow7(25.0))));
    const double a1 = (1.0 + g) * p.a, a2 = (1.0 + g) * q.a;
    const double c1p = std::hypot(a1, p.b), c2p = std::hypot(a2, q.b);
    auto hue = [](double b, double a) {
        if (a == 0.0 && b == 0.0)
            return 0.0;
        const double h = std::atan2(b, a) * 180.0 / kPi;
        return h < 0.0 ? h + 360.0 : h;
    };
    const double h1 = hue(p.b, a1), h2 = hue(q.b, a2);
    const double dL = q.l - p.l, dC = c2p - c1p;
    double dh = 0.0;
    // A grey has no hue, so its hue difference stays 0. Otherwise the shorter way round the circle
    // is taken: from 350 to 10 is -340, corrected to 20.
    if (c1p * c2p != 0.0) {
        dh = h2 - h1;
        if (dh > 180.0)
            dh -= 360.0;
        else if (dh < -180.0)
            dh += 360.0;
    }
    const double dH = 2.0 * std::sqrt(c1p * c2p) * std::sin(rad(dh / 2.0));
    const double lMean = (p.l + q.l) / 2.0, cpMean = (c1p + c2p) / 2.0;
    // With a grey on one side its hue counts as 0, so the plain sum is the other colour's hue.
    // Otherwise the mean must lie on the shorter arc: 300 and 20 give (320 + 360) / 2 = 340, not
    // 160.
    double hMean = h1 + h2;
    if (c1p * c2p != 0.0) {
        if (std::abs(h1 - h2) <= 180.0)
            hMean = (h1 + h2) / 2.0;
        else
            hMean = h1 + h2 < 360.0 ? (h1 + h2 + 360.0) / 2.0 : (h1 + h2 - 360.0) / 2.0;
    }
    const double t = 1.0 - 0.17 * std::cos(rad(hMean - 30.0)) + 0.24 * std::cos(rad(2.0 * hMean)) +
                     0.32 * std::cos(rad(3.0 * hMean + 6.0)) -
                     0.20 * std::cos(rad(4.0 * hMean - 63.0));
    const double dTheta = 30.0 * std::exp(-std::pow((hMean - 275.0) / 25.0, 2.0));
    const double rc = 2.0 * std::sqrt(pow7(cpMean) / (pow7(cpMean) + pow7(25.0)));
    const double sl =
        1.0 + 0.015 * std::pow(lMean - 50.0, 2.0) / std::sqrt(20.0 + std::pow(lMean - 50.0, 2.0));
    const double sc = 1.0 + 0.045 * cpMean;
    const double sh = 1.0 + 0.015 * cpMean * t;
    const double rt = -std::sin(rad(2.0 * dTheta)) * rc;
    // The last term needs the signs of dC and dH, so neither may be made absolute earlier.
    return std::sqrt(std::pow(dL / sl, 2.0) + std::pow(dC / sc, 2.0) + std::pow(dH / sh, 2.0) +
                     rt * (dC / sc) * (dH / sh));
}

// How far apart two colours look with `vision`.
inline double Difference(const Velmor::Color& p, const Velmor::Color& q, Vision vision) {
    return DeltaE2000(ToLab(Simulate(p, vision)), ToLab(Simulate(q, vision)));
}

}  // namespace ColourVision
}  // namespace Bellhop::Testing
