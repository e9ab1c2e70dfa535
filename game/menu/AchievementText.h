#pragma once
// What the player reads about one achievement: its name and how it is earned, in both languages.
// The ten of them live in assets/text/achievements.json, index k-1 for achievement k.
#include "engine/core/Describe.h"

#include <string>

namespace game {

struct AchievementText {
    EMBER_RECORD(AchievementText)
    std::string RuName;
    std::string EngName;
    std::string RuHow; // one line: how it is earned
    std::string EngHow;

    const std::string& name(bool russian) const { return russian ? RuName : EngName; }
    const std::string& how(bool russian) const { return russian ? RuHow : EngHow; }

    static void describe(eng::TypeBuilder<AchievementText>& t)
    {
        t.field("RuName", &AchievementText::RuName).field("EngName", &AchievementText::EngName);
        t.field("RuHow", &AchievementText::RuHow).field("EngHow", &AchievementText::EngHow);
    }
};

} // namespace game
