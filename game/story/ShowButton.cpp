/*
 * On the hero's entry the button moves to this object's x and y, with z fixed at 0, and turns on
 * unless offDialog is set; on his exit it turns off in either case.
 */
#include "game/story/ShowButton.h"

#include "engine/core/Object.h"

namespace game {

void ShowButton::onTriggerEnter(const eng::Contact& c)
{
    eng::Object* button = DialogueButton.get();
    if (!button || !c.otherObject || c.otherObject->tag() != "Player")
        return;
    const eng::Vec3 here = object().position();
    button->setPosition({here.x, here.y, 0});
    if (!offDialog)
        button->setActive(true);
}

void ShowButton::onTriggerExit(const eng::Contact& c)
{
    if (eng::Object* button = DialogueButton.get();
        button && c.otherObject && c.otherObject->tag() == "Player")
        button->setActive(false);
}

} // namespace game
