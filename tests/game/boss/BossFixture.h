#pragma once
// The boss's own scene with the lair already in its fight version and the boss awake, and the hero
// parked out of reach in the room below until a test sends it in.
#include "engine/anim/Animator.h"
#include "engine/assets/SceneManager.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/physics/Body2D.h"
#include "engine/physics/CapsuleCollider.h"
#include "game/boss/CatHeroScript.h"
#include "game/player/Movement.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>
#include <string>

namespace boss {

inline const std::string kLair = "/BossBlock/Room39/Platforms/";
inline const std::string kBoss = kLair + "CatBoss";
inline const std::string kArena = kLair + "BossRoomV2/Arena/";

struct Fight {
    test::TestWorld w;
    float dt = 0.02f;

    explicit Fight(bool wake = true)
    {
        std::string error;
        EXPECT_TRUE(w.engine().scenes().loadNow("bossroom", error)) << error;
        park();
        // Enough hit points to walk through every shield and bullet of a test.
        hero().getComponent<game::Movement>()->PlayerHP = 1000;
        w.step(1);
        if (wake)
            this->wake();
    }

    // What the lair's trigger does at the end of its entrance.
    void wake()
    {
        w.find(kLair + "BossRoomV1")->setActive(false);
        w.find(kLair + "BossRoomV2")->setActive(true);
        w.find(kBoss)->setActive(true);
        w.step(1);
    }

    game::CatHeroScript& cat() { return *w.find(kBoss)->getComponent<game::CatHeroScript>(); }
    eng::Object& body() { return *w.find(kBoss); }
    eng::Object* arena(const std::string& path) { return w.find(kArena + path); }
    eng::Object& hero() { return *w.find("/Player"); }
    eng::Animator& catAnim() { return *w.find(kBoss + "/VisualCat")->getComponent<eng::Animator>(); }
    bool hitZoneOn() { return body().getComponent<eng::CapsuleCollider>()->enabled(); }
    double clock() { return w.scene().time().time(); }

    void seconds(float s) { w.step(int(s / dt + 0.5f), dt); }
    // Steps until `done` holds, at most `limit` seconds of frames; false if it never did.
    template <class F> bool until(F done, float limit = 60)
    {
        for (int i = 0; i < int(limit / dt); ++i) {
            if (done())
                return true;
            w.step(1, dt);
        }
        return done();
    }

    // The hero waits on the lowest step of the room below: no bullet reaches it there.
    void park()
    {
        hero().setPosition({0, -12.3f, 0});
        if (auto* rb = hero().getComponent<eng::Body2D>())
            rb->setVelocity({0, 0});
    }
    // Puts the hero on `at` for two frames, then back in its corner.
    void touch(const eng::Vec3& at)
    {
        hero().setPosition(at);
        w.step(2, dt);
        park();
        w.step(1, dt);
    }
    void touchBoss() { touch(body().position() + eng::Vec3(0, 1.6f, 0)); }
    void touchCrystal(int n) { touch(arena("Crystal" + std::to_string(n))->position()); }

    // Runs the calm cycles up to the start of the next rest.
    bool untilRest(float limit = 80)
    {
        return until([&] { return cat().rest; }, limit);
    }
    bool untilRestEnds(float limit = 12)
    {
        return until([&] { return !cat().rest; }, limit);
    }
};

} // namespace boss
