#pragma once
// Shows a talk button beside a character while the hero stands in its zone.
#include "engine/core/Describe.h"

namespace game {

class ShowButton : public eng::Component {
    EMBER_COMPONENT(ShowButton)
public:
    eng::Ref<eng::Object> DialogueButton;
    bool offDialog = false; // never show the button again

    void onTriggerEnter(const eng::Contact& c) override;
    void onTriggerExit(const eng::Contact& c) override;
    void OffDialog() { offDialog = true; }

    static void describe(eng::TypeBuilder<ShowButton>& t)
    {
        t.field("DialogueButton", &ShowButton::DialogueButton).field("offDialog", &ShowButton::offDialog);
        t.method("OffDialog", &ShowButton::OffDialog);
    }
};

} // namespace game
