#pragma once
// Lets UI events and animation events switch an object on and off: bind "SetActive" (with an
// "arg"), "Show", "Hide" or "Flip" on the object to switch. The methods work while the object is
// inactive, which is the point: a closed panel holds its own switch.
#include "engine/core/Describe.h"

namespace eng {

class ActiveSwitch : public Component {
    EMBER_COMPONENT(ActiveSwitch)
public:
    void SetActive(bool on);
    void Show() { SetActive(true); }
    void Hide() { SetActive(false); }
    void Flip();

    static void describe(TypeBuilder<ActiveSwitch>& t);
};

} // namespace eng
