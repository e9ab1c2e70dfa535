#pragma once
// Whether the screen effect starts switched on: the "ScreenEffect" setting, on by default. The one
// place the effect's default is read from.
namespace eng {
class Component;
}

namespace game {

inline constexpr const char* kScreenEffectSetting = "ScreenEffect";

bool screenEffectDefault(const eng::Component& asking);

} // namespace game
