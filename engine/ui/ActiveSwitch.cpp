/*
 * Forwards event calls to the owning object's active flag and registers the methods under the
 * names that bindings use.
 */
#include "engine/ui/ActiveSwitch.h"

#include "engine/core/Describe.h"
#include "engine/core/Object.h"

namespace eng {

void ActiveSwitch::SetActive(bool on)
{
    object().setActive(on);
}

void ActiveSwitch::Flip()
{
    // Inverts activeSelf(), so a second call undoes the first.
    object().setActive(!object().activeSelf());
}

void ActiveSwitch::describe(TypeBuilder<ActiveSwitch>& t)
{
    t.method("SetActive", &ActiveSwitch::SetActive);
    t.method("Show", &ActiveSwitch::Show);
    t.method("Hide", &ActiveSwitch::Hide);
    t.method("Flip", &ActiveSwitch::Flip);
}

} // namespace eng
