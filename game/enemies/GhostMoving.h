#pragma once
// The ghost of the ruins: it glides to a random point of a fixed rectangle of its parent's space,
// fades out there and is harmless while faded, waits, then reappears at a new random point and
// glides toward another. All of its positions are local, in its parent's space.
#include "engine/core/Describe.h"
#include "engine/core/Math.h"

namespace eng {
class Animator;
class CapsuleCollider;
class SpriteRenderer;
} // namespace eng

namespace game {

class GhostMoving : public eng::Component {
    EMBER_COMPONENT(GhostMoving)
public:
    float waitTime = 0;     // seconds left to stay faded at the target
    float starWaitTime = 0; // the wait at each target
    int side = 1;           // facing: 1 toward +x, 0 toward -x
    eng::Ref<eng::SpriteRenderer> sr;
    eng::Ref<eng::Animator> anim;        // triggers "FadeOut" and "FadeIn"
    eng::Ref<eng::CapsuleCollider> coll; // off while faded
    int speed = 1;                       // units per second
    int x = 0, y = 0;                    // the last spawn point drawn
    int xe = 0, ye = 0;                  // the last target drawn
    eng::Vec2 SpawnPos{0, 0};
    eng::Vec2 FlyPos{0, 0};
    bool fade = false;

    void onStart() override;
    void update() override;

    void Flip(int side);
    eng::Routine Fade();

    static void describe(eng::TypeBuilder<GhostMoving>& t);

private:
    eng::Vec2 drawPoint();
    void drawSpawn();
    void drawTarget();
    void placeAt(eng::Vec2 local);
};

} // namespace game
