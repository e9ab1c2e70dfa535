/*
 * Stores uniform values in small lists searched by name, and gives each material built from a
 * shader its own number.
 */
#include "engine/render/Material.h"

#include <atomic>

namespace eng {

namespace {
uint64_t nextMaterialId()
{
    // Atomic, so materials made on different threads still get different numbers, starting from 1.
    static std::atomic<uint64_t> next{1};
    return next++;
}
} // namespace

Material::Material(Asset<Shader> shader) : shader_(std::move(shader)), id_(nextMaterialId())
{
}

void Material::setFloat(const std::string& name, float value)
{
    for (FloatParam& p : floats_)
        if (p.name == name) {
            p.value = value;
            return;
        }
    // A name not set before is appended; setting it again overwrites the value in place, so each
    // name appears once.
    floats_.push_back({name, value});
}

void Material::setColor(const std::string& name, Color value)
{
    for (ColorParam& p : colors_)
        if (p.name == name) {
            p.value = value;
            return;
        }
    colors_.push_back({name, value});
}

float Material::getFloat(const std::string& name, float fallback) const
{
    for (const FloatParam& p : floats_)
        if (p.name == name)
            return p.value;
    return fallback;
}

} // namespace eng
