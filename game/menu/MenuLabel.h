#pragma once
// A static label of the menu in the device's language: the Text on its own object gets RuText when
// the device language is Russian and EngText otherwise, once, when the object is created.
#include "engine/core/Describe.h"

#include <string>

namespace game {

class MenuLabel : public eng::Component {
    EMBER_COMPONENT(MenuLabel)
public:
    std::string RuText;
    std::string EngText;

    void onCreate() override;

    static void describe(eng::TypeBuilder<MenuLabel>& t);
};

} // namespace game
