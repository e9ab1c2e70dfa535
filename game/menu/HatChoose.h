#pragma once
// Puts a hat on the hero: choice k shows hat picture k-1 on the hero's hat sprite, ClearHat takes it
// off. The choice is the player's setting "Hat" (settings.json, beside the volumes), so the hero
// wears it again after every scene load, death, reset, restart and new game; until a first choice
// the hero wears the hat the scene gives it.
#include "engine/core/Describe.h"
#include "engine/render/Sprite.h"

#include <vector>

namespace eng {
class SpriteRenderer;
}

namespace game {

class HatChoose : public eng::Component {
    EMBER_COMPONENT(HatChoose)
public:
    eng::Ref<eng::SpriteRenderer> HatSprite;  // the hero's hat
    std::vector<eng::Asset<eng::Sprite>> Hat; // index k-1: the hat of achievement k

    void Achiement1() { choose(1); }
    void Achiement2() { choose(2); }
    void Achiement3() { choose(3); }
    void Achiement4() { choose(4); }
    void Achiement5() { choose(5); }
    void Achiement6() { choose(6); }
    void Achiement7() { choose(7); }
    void Achiement8() { choose(8); }
    void Achiement9() { choose(9); }
    void Achiement10() { choose(10); }
    void ClearHat();

    void onStart() override; // puts on the stored choice

    static void describe(eng::TypeBuilder<HatChoose>& t);

private:
    void choose(int k);
    void wear(int k); // 1 to 10 a hat, 0 none
};

} // namespace game
