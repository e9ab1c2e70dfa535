#pragma once
// An image-effect shader: the source of a GLSL ES 3.00 fragment shader that redraws a camera's
// picture. Loaded from a text file of the asset folder (e.g. "shaders/tv.frag"); compiled by the GL
// backend when first used. The source sees:
//   in vec2 vUv;                 // where to read uImage for this pixel
//   in vec2 vPictureUv;          // 0..1 over the picture on the screen, (0, 0) at its bottom left
//   uniform sampler2D uImage;    // the camera's picture (drawn at the art's own size, see Camera)
//   uniform vec2 uResolution;    // its size in pixels
//   uniform float uTime;         // seconds of real time since start
//   out vec4 fragColor;
// plus the float and vec4 uniforms a Material sets. A missing "#version 300 es" line is added.
#include <memory>
#include <string>

namespace eng {

class AssetDatabase;

struct Shader {
    std::string name;   // the asset path, for messages
    std::string source; // fragment shader source, with its #version line

    // Null with one line when the source is empty.
    static std::shared_ptr<Shader> fromSource(std::string name, std::string source, std::string& error);
};

void registerShaderLoader(AssetDatabase& assets);

} // namespace eng
