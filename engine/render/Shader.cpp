/*
 * Makes shader assets from text files, checking only that there is some source; no compiling
 * happens here.
 */
#include "engine/render/Shader.h"

#include "engine/assets/AssetDatabase.h"

namespace eng {

std::shared_ptr<Shader> Shader::fromSource(std::string name, std::string source, std::string& error)
{
    if (source.find_first_not_of(" \t\r\n") == std::string::npos) {
        error = name + ": the shader source is empty";
        return nullptr;
    }
    // GLSL wants #version ahead of all other code, so the line goes at the very front.
    if (source.find("#version") == std::string::npos)
        source = "#version 300 es\n" + source;
    auto s = std::make_shared<Shader>();
    s->name = std::move(name);
    s->source = std::move(source);
    return s;
}

void registerShaderLoader(AssetDatabase& assets)
{
    assets.registerLoader<Shader>([](AssetDatabase& db, const std::string& path, std::string& error) {
        std::string text;
        // A typed null, because the lambda's deduced return type must be the same in both returns.
        if (!db.readText(path, text, error))
            return std::shared_ptr<Shader>();
        return Shader::fromSource(path, std::move(text), error);
    });
}

} // namespace eng
