#pragma once
// The physics settings of the game, read from assets/settings/physics.json:
//
//   { "version": 1,
//     "gravity": [0, -9.81],                      world units per second squared
//     "velocityIterations": 8, "positionIterations": 3,
//     "layers": { "0": "Default", "8": "Player", ... },   layer index (0..31) -> name
//     "ignoreCollisions": [ ["Player", "Bullet"], ... ],  pairs of layers that never touch
//     "defaultMaterial": { "friction": 0.4, "bounciness": 0 },
//     "materials": { "NoFriction": { "friction": 0, "bounciness": 0 }, ... } }
//
// Every key but "version" is optional; missing ones keep the defaults below. Layer indices are what
// layer masks store, so keep them stable once a layer is in use.
#include "engine/core/Layers.h"
#include "engine/core/Math.h"

#include <array>
#include <cstdint>
#include <map>
#include <nlohmann/json.hpp>
#include <string>

namespace eng {

class AssetDatabase;

struct PhysicsMaterial {
    float friction = 0.4f; // Coulomb friction; two touching colliders mix as sqrt(a * b)
    float bounciness = 0;  // restitution 0..1; two touching colliders take the larger one
};

struct PhysicsSettings {
    static constexpr const char* kFile = "settings/physics.json";
    static constexpr int kVersion = 1;

    Vec2 gravity{0, -9.81f};
    int velocityIterations = 8;
    int positionIterations = 3;
    std::array<std::string, LayerTable::kCount> layerNames{"Default", "TransparentFX", "Ignore Raycast",
                                                           "",        "Water",         "UI"};
    // Bit b of collisionMasks[a] is set when layer a touches layer b (kept symmetric).
    std::array<uint32_t, LayerTable::kCount> collisionMasks = allLayers();
    PhysicsMaterial defaultMaterial;
    std::map<std::string, PhysicsMaterial, std::less<>> materials;

    bool layersCollide(int a, int b) const
    {
        return a >= 0 && a < LayerTable::kCount && b >= 0 && b < LayerTable::kCount &&
               (collisionMasks[a] >> b) & 1u;
    }
    // The named material, or the default one for "" and unknown names (`known` tells which).
    const PhysicsMaterial& material(std::string_view name, bool* known = nullptr) const;

private:
    static std::array<uint32_t, LayerTable::kCount> allLayers()
    {
        std::array<uint32_t, LayerTable::kCount> m;
        m.fill(0xffffffffu);
        return m;
    }
};

// Fills `out` from the parsed file; false with one line in `error` ("FILE: where: what was expected").
bool parsePhysicsSettings(const nlohmann::json& doc, const std::string& file, PhysicsSettings& out,
                          std::string& error);
// Reads and parses a settings file of the asset folder.
bool loadPhysicsSettings(AssetDatabase& assets, const std::string& file, PhysicsSettings& out,
                         std::string& error);

} // namespace eng
