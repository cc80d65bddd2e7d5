/*
 * Holds three vertex and fragment shader pairs as raw strings: lit instanced meshes, soft blob
 * shadows and camera-facing sprites. The vertex shaders place geometry in world space, apply
 * uViewProjection, and hand colour and shape data to their fragment partner through matching in
 * and out names. Attribute locations are fixed in the text, so the vertex array setup has to use
 * the same numbers. Colours are written without being multiplied by alpha, which the blend mode
 * has to allow for.
 */
#pragma once

// GLSL 3.30 sources of the renderer's programs.
namespace Velmor::GlShaders {

// For the normal, an axis scaled by 2 has a squared length of 4, so a component of 1 becomes 1/4
// and the matrix turns it into 0.5, the inverse scale. The 1e-8 floor keeps a flattened axis from
// dividing by zero. The result is not unit length; the fragment shader normalises it.
inline constexpr const char* kMeshVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in mat4 iModel;   // 2..5
layout(location = 6) in vec4 iColor;
uniform mat4 uViewProjection;
out vec3 vNormal;
out vec3 vWorld;
out vec4 vColor;
void main() {
    vec4 world = iModel * vec4(aPosition, 1.0);
    vWorld = world.xyz;
    // The inverse transpose of rotation * scale, without a per-vertex inverse:
    // divide by each axis's squared scale, then turn. (Instances carry no shear.)
    mat3 m = mat3(iModel);
    vec3 squared = vec3(dot(m[0], m[0]), dot(m[1], m[1]), dot(m[2], m[2]));
    vNormal = m * (aNormal / max(squared, vec3(1e-8)));
    vColor = iColor;
    gl_Position = uViewProjection * world;
}
)";

// The ambient term blends by n.y: 1 gives uSky, -1 gives uGround. With a unit uTowardLight, a face
// at right angles to the light still gets 0.2 / 1.2, about 0.17, of the diffuse term, which
// reaches zero at a dot of -0.2.
inline constexpr const char* kMeshFragment = R"(#version 330 core
in vec3 vNormal;
in vec3 vWorld;
in vec4 vColor;
uniform vec3 uTowardLight;
uniform vec3 uSunColor;
uniform vec3 uSky;
uniform vec3 uGround;
uniform vec3 uCamera;
out vec4 outColor;
void main() {
    // An alpha above 1 marks a lamp: its own colour, unlit.
    if (vColor.a > 1.5) {
        outColor = vec4(vColor.rgb, 1.0);
        return;
    }
    vec3 n = normalize(gl_FrontFacing ? vNormal : -vNormal);
    vec3 ambient = mix(uGround, uSky, n.y * 0.5 + 0.5);
    // Wrapped diffuse: the terminator falls softly instead of cutting to ambient.
    float diffuse = clamp((dot(n, uTowardLight) + 0.2) / 1.2, 0.0, 1.0);
    vec3 lit = vColor.rgb * (ambient * 0.75 + uSunColor * diffuse * 0.6);
    // A faint rim keeps silhouettes apart from the floor.
    vec3 toEye = normalize(uCamera - vWorld);
    float rim = pow(1.0 - clamp(dot(n, toEye), 0.0, 1.0), 3.0) * 0.12;
    outColor = vec4(lit + rim, vColor.a);
}
)";

// The quad lies flat in the xz plane and the radius is half its side: corner (1, -1) with radius 2
// lands 2 along x and -2 along z from the centre.
inline constexpr const char* kShadowVertex = R"(#version 330 core
layout(location = 0) in vec2 aCorner;      // -1..1
layout(location = 1) in vec4 iShadow;      // centre xyz, radius
layout(location = 2) in float iOpacity;
uniform mat4 uViewProjection;
out vec2 vCorner;
out float vOpacity;
void main() {
    vCorner = aCorner;
    vOpacity = iOpacity;
    vec3 world = iShadow.xyz + vec3(aCorner.x, 0.0, aCorner.y) * iShadow.w;
    gl_Position = uViewProjection * vec4(world, 1.0);
}
)";

// Opacity is full out to r = 0.35, half at 0.675 and gone at 1.0, so the quad's corners, at r of
// about 1.41, are discarded and the shadow looks round.
inline constexpr const char* kShadowFragment = R"(#version 330 core
in vec2 vCorner;
in float vOpacity;
out vec4 outColor;
void main() {
    float r = length(vCorner);
    float a = vOpacity * (1.0 - smoothstep(0.35, 1.0, r));
    if (a <= 0.002) discard;
    outColor = vec4(0.05, 0.04, 0.08, a);
}
)";

// Halving the corner makes size the full edge length. The turn comes before the camera axes, so a
// sprite spins in the screen plane, while vUv keeps the unturned corner and the pattern turns with
// it. A banknote's vUv.y spans -0.55 to 0.55, which the fragment shader's 0.42 border relies on.
inline constexpr const char* kSpriteVertex = R"(#version 330 core
layout(location = 0) in vec2 aCorner;        // -1..1
layout(location = 1) in vec4 iPositionSize;  // xyz, size
layout(location = 2) in vec4 iColor;
layout(location = 3) in vec2 iAngleShape;    // degrees, shape
uniform mat4 uViewProjection;
uniform vec3 uCameraRight;
uniform vec3 uCameraUp;
out vec2 vUv;
out vec4 vColor;
flat out int vShape;
void main() {
    float a = radians(iAngleShape.x);
    int shape = int(iAngleShape.y + 0.5);
    vec2 corner = aCorner * 0.5;
    if (shape == 3) corner.y *= 0.55;  // a banknote is wider than tall
    vec2 turned = vec2(corner.x * cos(a) - corner.y * sin(a), corner.x * sin(a) + corner.y * cos(a));
    vec3 world = iPositionSize.xyz + (uCameraRight * turned.x + uCameraUp * turned.y) * iPositionSize.w;
    vUv = aCorner;
    if (shape == 3) vUv.y *= 0.55;
    vColor = iColor;
    vShape = shape;
    gl_Position = uViewProjection * vec4(world, 1.0);
}
)";

// Shapes: 0 square, 1 circle, 2 coin, 3 banknote, 4 smiling face, 5 frowning face.
inline constexpr const char* kSpriteFragment = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
flat in int vShape;
out vec4 outColor;
void main() {
    float r = length(vUv);
    vec3 c = vColor.rgb;
    if (vShape == 1) {
        if (r > 1.0) discard;
    } else if (vShape == 2) {
        if (r > 1.0) discard;
        c *= (r > 0.78) ? 0.78 : ((r < 0.5) ? 1.12 : 1.0);
    } else if (vShape == 3) {
        bool edge = abs(vUv.x) > 0.85 || abs(vUv.y) > 0.42;
        c *= edge ? 0.75 : 1.0;
        if (length(vUv * vec2(1.0, 1.6)) < 0.3) c *= 0.8;
    } else if (vShape == 4 || vShape == 5) {
        if (r > 1.0) discard;
        vec2 le = vUv - vec2(-0.35, 0.28), re = vUv - vec2(0.35, 0.28);
        bool eye = length(le * vec2(1.0, 0.7)) < 0.13 || length(re * vec2(1.0, 0.7)) < 0.13;
        // A smile bows down under the eyes; a frown bows up from lower down.
        bool mouth = vShape == 4
            ? vUv.y < -0.05 && abs(length(vUv - vec2(0.0, 0.05)) - 0.55) < 0.08
            : vUv.y > -0.62 && abs(length(vUv - vec2(0.0, -0.85)) - 0.45) < 0.08 && abs(vUv.x) < 0.42;
        if (r > 0.9) c *= 0.75;
        if (eye || mouth) c = vec3(0.2, 0.12, 0.08);
    }
    outColor = vec4(c, vColor.a);
}
)";

}  // namespace Velmor::GlShaders
