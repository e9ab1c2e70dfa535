#pragma once
// The one way to earn an achievement, for every component that detects its event: if the key of
// achievement k (1 to 10) does not read 1, show its pop-up (index k-1), then store 1 under the key.
// The event's other effects are the caller's and happen either way.
namespace eng {
class Scene;
}

namespace game {

class ShowAchievement;

// True when the achievement was earned by this call. With no pop-up given, the scene's first
// ShowAchievement shows it; with none in the scene the achievement is stored without a pop-up.
bool earnAchievement(eng::Scene& scene, int k, ShowAchievement* popup = nullptr);

} // namespace game
