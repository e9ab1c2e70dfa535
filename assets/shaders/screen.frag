#version 300 es
// The game's screen effect: faint scanlines on the screen's own rows and a soft darkening towards the
// corners, like an old warm screen. Gentle on purpose: no bending and no blur, every art pixel stays
// sharp and readable.
precision mediump float;

in vec2 vUv;        // where to read the picture
in vec2 vPictureUv; // 0..1 over the picture on the screen
uniform sampler2D uImage;
uniform vec2 uResolution;
out vec4 fragColor;

const float kScanline = 0.07; // how much darker every other pair of screen rows is
const float kVignette = 0.22; // how much darker the corners are
const vec3 kWarmth = vec3(1.02, 1.0, 0.97);

void main()
{
    vec3 colour = texture(uImage, vUv).rgb;
    // Rows in pairs, so the lines stay visible but thin on small and large screens alike.
    float row = floor(gl_FragCoord.y * 0.5);
    float scan = 1.0 - kScanline * mod(row, 2.0);
    vec2 fromCentre = vPictureUv - 0.5;
    float vignette = 1.0 - kVignette * dot(fromCentre, fromCentre) * 2.0;
    // No clamp: the screen's 8-bit colours clamp on their own, and a clamp at medium precision
    // costs a software GPU several times the rest of the effect.
    fragColor = vec4(colour * kWarmth * scan * vignette, 1.0);
}
