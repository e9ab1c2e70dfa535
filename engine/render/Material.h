#pragma once
// A shader with its own uniform values: what a camera's post effect draws its picture through.
// Made in code from a Shader asset (a component makes its own material on first use and lets it go
// when done); the GL program is made by the backend on first use and freed when the last owner lets go.
#include "engine/assets/AssetDatabase.h"
#include "engine/core/Math.h"
#include "engine/render/Shader.h"

#include <cstdint>
#include <string>
#include <vector>

namespace eng {

class Material {
public:
    explicit Material(Asset<Shader> shader);
    const Asset<Shader>& shader() const { return shader_; }

    // Uniform values by name (a `uniform float` / `uniform vec4` of the shader); unknown names are ignored by
    // GL.
    void setFloat(const std::string& name, float value);
    void setColor(const std::string& name, Color value);
    float getFloat(const std::string& name, float fallback = 0) const;

    struct FloatParam {
        std::string name;
        float value;
    };
    struct ColorParam {
        std::string name;
        Color value;
    };
    const std::vector<FloatParam>& floats() const { return floats_; }
    const std::vector<ColorParam>& colors() const { return colors_; }

    // Unique for the process: the backend's key for the GL program.
    uint64_t id() const { return id_; }

private:
    Asset<Shader> shader_;
    std::vector<FloatParam> floats_;
    std::vector<ColorParam> colors_;
    uint64_t id_;
};

} // namespace eng
