/*
 * Create, enable, switch and disable all end in applying or releasing one PostEffect on the camera
 * of the same object. The camera is looked up afresh on each call and not stored.
 */
#include "game/menu/TVShader.h"

#include "engine/core/Object.h"
#include "engine/render/Camera.h"
#include "game/menu/ScreenEffectSetting.h"

namespace game {

void TVShader::describe(eng::TypeBuilder<TVShader>& t)
{
    t.field("shader", &TVShader::shader);
    t.readOnly<bool>("effectOn", [](const TVShader& c) { return c.on_; });
    t.readOnly<bool>("hasMaterial", [](const TVShader& c) { return c.material() != nullptr; });
    t.method("SetEffectOn", &TVShader::SetEffectOn);
}

void TVShader::onCreate()
{
    on_ = screenEffectDefault(*this);
}

void TVShader::onEnable()
{
    applyOrRelease();
}

void TVShader::onDisable()
{
    _material.release(object().getComponent<eng::Camera>());
}

void TVShader::onDestroy()
{
    onDisable();
}

void TVShader::SetEffectOn(bool on)
{
    on_ = on;
    // While inactive the new value is only remembered; onEnable acts on it later.
    if (isActiveAndEnabled())
        applyOrRelease();
}

void TVShader::applyOrRelease()
{
    eng::Camera* camera = object().getComponent<eng::Camera>();
    if (!camera)
        return;
    // Without a shader the effect is released even when the switch is on.
    if (on_ && shader)
        _material.apply(*camera, shader);
    else
        _material.release(camera);
}

} // namespace game
