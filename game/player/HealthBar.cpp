/*
 * Shows whole hit points on a slider; MaxHealth sets the range and refills the bar, SetHealth
 * moves only the value.
 */
#include "game/player/HealthBar.h"

#include "engine/ui/Slider.h"

namespace game {

void HealthBar::describe(eng::TypeBuilder<HealthBar>& t)
{
    t.field("slider", &HealthBar::slider);
    t.method("MaxHealth", &HealthBar::MaxHealth);
    t.method("SetHealth", &HealthBar::SetHealth);
}

void HealthBar::MaxHealth(int health)
{
    if (eng::Slider* s = slider.get()) {
        // The maximum goes first, so a value above the old maximum already fits the range.
        s->setMaxValue(float(health));
        s->setValue(float(health));
    }
}

void HealthBar::SetHealth(int health)
{
    if (eng::Slider* s = slider.get())
        s->setValue(float(health));
}

} // namespace game
