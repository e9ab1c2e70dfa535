/*
 * Holds an on/off state, shows it through the mark's tint and reports changes as an event. Clicks
 * and the reflected property both go through setIsOn, which ignores an unchanged value and
 * notifies after the state and the mark are updated.
 */
#include "engine/ui/Toggle.h"

#include "engine/core/Object.h"

namespace eng {

void Toggle::setIsOn(bool on)
{
    if (on == isOn_)
        return;
    setIsOnWithoutNotify(on);
    if (object().isAttached())
        onValueChanged.invoke(on);
}

void Toggle::setIsOnWithoutNotify(bool on)
{
    isOn_ = on;
    showMark();
}

void Toggle::showMark()
{
    // Alpha 0 hides the mark while its graphic stays enabled.
    if (Graphic* g = graphic.get())
        g->setStateTint(Color{1, 1, 1, isOn_ ? 1.0f : 0.0f});
}

void Toggle::onEnable()
{
    Selectable::onEnable();
    // A state set while `graphic` was still null could not reach the mark, so it is applied again
    // here.
    showMark();
}

void Toggle::onReleased(Vec2, bool over)
{
    if (over && acceptsPointer())
        setIsOn(!isOn_);
}

void Toggle::describe(TypeBuilder<Toggle>& t)
{
    t.inherit<Selectable>();
    t.property<bool>(
        "isOn", [](const Toggle& s) { return s.isOn_; }, [](Toggle& s, bool on) { s.setIsOn(on); });
    t.field("graphic", &Toggle::graphic);
    t.method("setIsOn", &Toggle::setIsOn);
    t.field("onValueChanged", &Toggle::onValueChanged);
}

} // namespace eng
