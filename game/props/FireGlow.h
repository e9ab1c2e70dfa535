#pragma once
// Fire light: a glow sprite whose opacity flickers every frame, and a light whose intensity is drawn
// afresh every frame (nothing reads it yet: the glow sprites are what the player sees).
#include "engine/core/Describe.h"

namespace eng {
class SpriteRenderer;
}

namespace game {

class FireGlowScipt : public eng::Component {
    EMBER_COMPONENT(FireGlowScipt)
public:
    float minColInt = 0.4f;
    float maxColInt = 0.5f;

    void onStart() override;
    void update() override;

    static void describe(eng::TypeBuilder<FireGlowScipt>& t)
    {
        t.field("colInt", &FireGlowScipt::colInt);
        t.field("minColInt", &FireGlowScipt::minColInt).field("maxColInt", &FireGlowScipt::maxColInt);
    }

private:
    eng::Ref<eng::SpriteRenderer> rend;
    float colInt = 0; // this frame's opacity
    eng::Color c;     // this frame's colour
};

class PointLightScript : public eng::Component {
    EMBER_COMPONENT(PointLightScript)
public:
    float minInt = 3;
    float maxInt = 5;

    void onStart() override;
    void update() override;

    static void describe(eng::TypeBuilder<PointLightScript>& t)
    {
        t.field("lightInt", &PointLightScript::lightInt);
        t.field("minInt", &PointLightScript::minInt).field("maxInt", &PointLightScript::maxInt);
    }

private:
    eng::Ref<PointLightScript> fireLight;
    float lightInt = 0; // this frame's intensity
};

// A puff or burst effect that removes its own object 1.5 s after it appears.
class Explodion : public eng::Component {
    EMBER_COMPONENT(Explodion)
public:
    void onStart() override;

    static void describe(eng::TypeBuilder<Explodion>&) {}
};

} // namespace game
