#pragma once
// The language rule for the story's texts: Russian when the device language is Russian, English
// for every other language. Asked at the moment a text is chosen.
namespace eng {
class Component;
}

namespace game {

bool deviceIsRussian(const eng::Component& asking);

} // namespace game
