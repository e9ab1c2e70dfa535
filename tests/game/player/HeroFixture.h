#pragma once
// A small headless room for the hero's tests: a floor, optional walls and zones, and the hero with
// its body, capsule, probe, controller and jump feel. Sizes match the hero prefab (1 wide, 1.2 tall,
// origin at the feet).
#include "engine/physics/Body2D.h"
#include "game/player/Collision.h"
#include "game/player/Movement.h"
#include "support/TestWorld.h"

#include <string>

namespace test {

struct HeroFixture {
    TestWorld w;
    game::Movement* move = nullptr;
    game::Collision* coll = nullptr;
    eng::Body2D* body = nullptr;

    // `extraObjects`: more scene objects as JSON, each followed by a comma.
    explicit HeroFixture(const std::string& extraObjects = "", eng::Vec2 start = {0, 0.0f})
    {
        std::string scene = R"({"version":1,"objects":[)" + extraObjects + R"(
          {"name":"Floor","layer":"Ground","position":[0,-0.5],
           "components":[{"type":"BoxCollider","size":[60,1]}]},
          {"name":"Player","tag":"Player","layer":"Player","position":[)" +
                            std::to_string(start.x) + "," + std::to_string(start.y) + R"(],
           "components":[
             {"type":"Body2D","bodyType":"dynamic","mass":1,"freezeRotation":true},
             {"type":"CapsuleCollider","size":[0.8,1.2],"offset":[0,0.6]},
             {"type":"Collision","groundLayer":["Ground"],"BorderWall":["BorderWall"],"slipperyLayer":["Slippery"],
              "bottomOffset":[0,0],"rightOffset":[0.45,0.5],"leftOffset":[-0.45,0.5]},
             {"type":"Movement","moveSpeed":6,"getBackSpeed":6},
             {"type":"BetterJumping"}]}]})";
        w.load(scene);
        eng::Object* p = w.find("/Player");
        move = p->getComponent<game::Movement>();
        coll = p->getComponent<game::Collision>();
        body = p->getComponent<eng::Body2D>();
        w.step(10); // settle on the floor
    }

    eng::Vec2 velocity() const { return body->velocity(); }
    eng::Vec2 position() { return eng::Vec2(w.find("/Player")->position()); }
    // Holds the keyboard jump for `frames`, then releases (with `dir` held on the keyboard, -1/0/+1).
    void keyboardJump(int frames, int dir = 0)
    {
        w.key(eng::Input::Key::Jump, true);
        w.step(frames);
        if (dir != 0)
            w.key(dir > 0 ? eng::Input::Key::Right : eng::Input::Key::Left, true);
        w.key(eng::Input::Key::Jump, false);
        w.step(1);
    }
};

} // namespace test
