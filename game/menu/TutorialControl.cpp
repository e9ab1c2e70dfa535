// GCC 12 inlines the engine's array codec here and reports a -Wrestrict overlap in the string
// concatenation of its error message that cannot happen (a known false positive of that compiler).
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wrestrict"
#endif
#include "game/menu/TutorialControl.h"

#include "engine/core/Object.h"
#include "engine/core/Scene.h"

namespace game {

void TutorialControl::describe(eng::TypeBuilder<TutorialControl>& t)
{
    t.field("Panels", &TutorialControl::Panels);
    t.field("TutorialPanel", &TutorialControl::TutorialPanel);
    t.method("NextButton", &TutorialControl::NextButton);
    t.method("PrevButton", &TutorialControl::PrevButton);
    t.method("Close", &TutorialControl::Close);
}

bool TutorialControl::takesTheBackKey(const eng::Scene& scene)
{
    return scene.findObjectOfType<TutorialControl>() != nullptr;
}

int TutorialControl::firstActive() const
{
    for (size_t i = 0; i < Panels.size(); ++i)
        if (const eng::Object* page = Panels[i].get(); page && page->activeSelf())
            return int(i);
    return -1;
}

void TutorialControl::setPage(size_t i, bool on)
{
    if (i < Panels.size())
        if (eng::Object* page = Panels[i].get())
            page->setActive(on);
}

void TutorialControl::NextButton()
{
    const int i = firstActive();
    if (i < 0)
        return;
    setPage(size_t(i), false);
    if (size_t(i) + 1 == Panels.size()) {
        Close();
    } else {
        setPage(size_t(i) + 1, true);
    }
}

void TutorialControl::Close()
{
    for (size_t i = 0; i < Panels.size(); ++i)
        setPage(i, i == 0);
    if (eng::Object* panel = TutorialPanel.get())
        panel->setActive(false);
}

void TutorialControl::PrevButton()
{
    const int i = firstActive();
    if (i <= 0)
        return;
    setPage(size_t(i), false);
    setPage(size_t(i) - 1, true);
}

} // namespace game
