/*
 * Runs the button's release and click events and registers all three event fields.
 */
#include "engine/ui/Button.h"

namespace eng {

void Button::onReleased(Vec2, bool over)
{
    onRelease.invoke();
    // Asked after onRelease has run, so changes its listeners made count.
    if (over && acceptsPointer())
        onClick.invoke();
}

void Button::describe(TypeBuilder<Button>& t)
{
    t.inherit<Selectable>();
    t.field("onPress", &Button::onPress);
    t.field("onRelease", &Button::onRelease);
    t.field("onClick", &Button::onClick);
}

} // namespace eng
