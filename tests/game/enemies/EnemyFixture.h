#pragma once
// A floor, the hero and the scene's sound catalogue, with enemy prefabs placed in it: the
// enemies' tests meet the hero as the game does, by physics contacts.
#include "engine/assets/AssetDatabase.h"
#include "engine/assets/SceneLoader.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/platform/ProgressStore.h"
#include "game/audio/SoundCatalogue.h"
#include "game/player/HeroFixture.h"

#include <string>

namespace enemies {

// A catalogue with the enemies' named sounds, as a scene object followed by a comma.
inline std::string catalogue()
{
    std::string sounds;
    for (const char* name : {"Explode", "OrcWalk", "OrcAttack", "SlimeExplode", "BatExplode", "BulletHit",
                             "HitEnemy", "CrossHairWaiting", "CrossHairShoot", "CrossHairIdle", "CrowFly"})
        sounds += std::string(sounds.empty() ? "" : ",") + R"({"name":")" + name + R"(","clip":"sounds/)" +
                  name + R"(.wav","volumeVariance":0,"pitchVariance":0})";
    return R"({"name":"AudioManager","components":[{"type":"AudioManager","sounds":[)" + sounds + "]}]},";
}

// A prefab instance as a scene object followed by a comma; `overrides` is a JSON object or empty.
inline std::string placed(const std::string& prefab, float x, float y, const std::string& overrides = "")
{
    std::string o = R"({"prefab":"prefabs/)" + prefab + R"(.json","position":[)" + std::to_string(x) + "," +
                    std::to_string(y) + "]";
    if (!overrides.empty())
        o += R"(,"overrides":)" + overrides;
    return o + "},";
}

struct Enemies : test::HeroFixture {
    explicit Enemies(const std::string& objects, eng::Vec2 heroAt = {0, 0})
        : HeroFixture(catalogue() + objects, heroAt)
    {
    }

    eng::Scene& scene() { return w.scene(); }
    eng::Object* find(std::string_view path) { return w.find(path); }
    eng::Object* hero() { return w.find("/Player"); }
    void putHero(float x, float y)
    {
        hero()->setPosition({x, y, 0});
        body->setVelocity({0, 0});
    }
    double clock() { return scene().time().time(); }
    // Steps until `done` holds, at most `limit` frames; false if it never did.
    template <class F> bool stepUntil(F done, int limit = 1000)
    {
        for (int i = 0; i < limit; ++i) {
            if (done())
                return true;
            w.step(1);
        }
        return done();
    }
    // A projectile made from its prefab at `at`, as its creator makes it at run time.
    eng::Object* spawn(const std::string& prefab, eng::Vec3 at)
    {
        std::string err;
        eng::Asset<eng::Prefab> p = scene().assets().load<eng::Prefab>("prefabs/" + prefab + ".json", err);
        EXPECT_TRUE(p) << err;
        return p ? eng::instantiate(scene(), *p, at, eng::Quat(1, 0, 0, 0)) : nullptr;
    }
    int countNamed(std::string_view name)
    {
        int n = 0;
        for (int i = 0; i < scene().rootCount(); ++i)
            if (scene().root(i)->name() == name && !scene().root(i)->isDestroying())
                ++n;
        return n;
    }
};

} // namespace enemies
