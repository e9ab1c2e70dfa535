#pragma once
// A solid that switches the save and return controls off when the hero (the object named
// "Player") touches it. Only the save logic switches the save control on again.
#include "engine/core/Describe.h"

namespace game {

class SaveDisable : public eng::Component {
    EMBER_COMPONENT(SaveDisable)
public:
    eng::Ref<eng::Object> SaveButton;   // holds a button
    eng::Ref<eng::Object> ReturnButton; // holds a button
    bool DisableScript = false;         // true: the zone does nothing

    void onContactBegin(const eng::Contact& c) override;

    static void describe(eng::TypeBuilder<SaveDisable>& t)
    {
        t.field("SaveButton", &SaveDisable::SaveButton).field("ReturnButton", &SaveDisable::ReturnButton);
        t.field("DisableScript", &SaveDisable::DisableScript);
    }
};

} // namespace game
