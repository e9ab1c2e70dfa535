/*
 * Multiplies a graphic's colour by its state tint, channel by channel, and describes the fields
 * that graphics share.
 */
#include "engine/ui/Graphic.h"

namespace eng {

Color Graphic::drawColor() const
{
    return Color{color.r * stateTint_.r, color.g * stateTint_.g, color.b * stateTint_.b,
                 color.a * stateTint_.a};
}

void Graphic::describe(TypeBuilder<Graphic>& t)
{
    t.field("color", &Graphic::color);
    t.field("raycastTarget", &Graphic::raycastTarget);
}

} // namespace eng
