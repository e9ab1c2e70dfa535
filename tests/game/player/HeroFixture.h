#pragma once
// A small headless room for the hero's tests: a floor, optional walls and zones, and the hero with
// its body, capsule, probe, controller and jump feel. Sizes match the hero prefab (1 wide, 1.2 tall,
// origin at the feet).
#include "engine/physics/Body2D.h"
#include "game/ads/ADSmanager.h"
#include "game/player/Collision.h"
#include "game/player/Movement.h"
#include "game/world/LevelManager.h"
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

// The hero with its run manager and advert component wired, and a projectile spawner: a trigger
// box with a tag, created at the hero's position when fired.
struct Arena : HeroFixture {
    game::LevelManager* level = nullptr;
    game::ADSmanager* ads = nullptr;
    explicit Arena(const std::string& extra = "", eng::Vec2 start = {0, 0})
        : HeroFixture(
              extra +
                  R"({"name":"LevelManager","components":[{"type":"LevelManager"},{"type":"ADSmanager"}]},)",
              start)
    {
        level = w.find("/LevelManager")->getComponent<game::LevelManager>();
        ads = w.find("/LevelManager")->getComponent<game::ADSmanager>();
        move->LevelManager = level;
        move->ShowADS = ads;
    }
    // A trigger tagged `tag` appears over the hero for one frame, `dx` to the side of its centre.
    void hit(const std::string& tag, float dx = 0)
    {
        eng::Object* o = w.scene().createObject("Shot", nullptr, true);
        o->setTag(tag);
        o->setPosition(w.find("/Player")->position() + eng::Vec3(dx, 0.6f, 0));
        eng::Object& holder = *o;
        auto* box = static_cast<eng::Component*>(
            holder.addComponent(w.scene().types().find("BoxCollider")->create()));
        std::string err;
        struct Ctx : eng::LoadContext {
            eng::Scene& s;
            explicit Ctx(eng::Scene& sc) : s(sc) {}
            void resolveObject(const std::string&, std::function<bool(eng::Object*, std::string&)>) override
            {
            }
            eng::AssetDatabase& assets() override { return s.assets(); }
            const eng::LayerTable& layers() override { return s.layers(); }
        } ctx(w.scene());
        box->typeInfo().field("isTrigger")->set(box, true, ctx, err);
        box->typeInfo().field("size")->set(box, nlohmann::json::array({0.5, 0.5}), ctx, err);
        w.scene().attach(o);
        w.step(1);
        w.scene().destroy(o);
        w.step(1);
    }
};

} // namespace test
