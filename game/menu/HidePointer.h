#pragma once
// The tutorial's pointer to the tutor: gone for good once the tutor's lesson has been had
// ("TutorCompleted" is 1 before the first frame), and gone as soon as the hero walks into its zone.
#include "engine/core/Describe.h"

namespace game {

class HidePointer : public eng::Component {
    EMBER_COMPONENT(HidePointer)
public:
    void onStart() override;
    void onTriggerEnter(const eng::Contact& c) override;

    static void describe(eng::TypeBuilder<HidePointer>&) {}
};

} // namespace game
