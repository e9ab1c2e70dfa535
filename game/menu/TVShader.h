#pragma once
// The screen effect of the camera on its own object: while enabled and switched on, every picture
// the camera renders is copied to the screen through `shader` (a material made from it on first
// use). Disabled or switched off, the material is let go at once and the picture is drawn plain.
// The switch starts from the "ScreenEffect" setting (on unless the player turned it off).
#include "engine/assets/AssetDatabase.h"
#include "engine/core/Describe.h"
#include "engine/render/PostEffect.h"
#include "engine/render/Shader.h"

namespace game {

class TVShader : public eng::Component {
    EMBER_COMPONENT(TVShader)
public:
    eng::Asset<eng::Shader> shader;

    void onCreate() override;
    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

    // The player's switch: true draws through the effect, false plain.
    void SetEffectOn(bool on);
    bool effectOn() const { return on_; }

    // The material while the effect is applied, else null.
    const eng::Material* material() const { return _material.material(); }

    static void describe(eng::TypeBuilder<TVShader>& t);

private:
    void applyOrRelease();

    eng::PostEffect _material; // made from `shader` on first use; never saved
    bool on_ = true;
};

} // namespace game
