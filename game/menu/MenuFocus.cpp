/*
 * Keeps one control focused and turns axis and key input into focus moves, slider steps and
 * presses. Each frame first repairs the focus, because a panel may have opened or closed or the
 * control may have stopped taking presses, and only then reads the input, so that it acts on the
 * group now shown. The candidate list holds raw pointers and is rebuilt before each use; between
 * frames the focus is kept as a Ref.
 */
#include "game/menu/MenuFocus.h"

#include "engine/core/Object.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"

#include <algorithm>
#include <cmath>

namespace game {

void MenuFocus::describe(eng::TypeBuilder<MenuFocus>& t)
{
    t.field("Controls", &MenuFocus::Controls);
    t.field("Panels", &MenuFocus::Panels);
    t.field("Highlight", &MenuFocus::Highlight);
    t.method("Press", &MenuFocus::Press);
}

void MenuFocus::onStart()
{
    candidates.reserve(16);
    collect();
    focusOn(candidates.empty() ? nullptr : candidates.front());
}

eng::Object* MenuFocus::openPanel() const
{
    for (auto it = Panels.rbegin(); it != Panels.rend(); ++it)
        if (eng::Object* p = it->get(); p && p->activeInHierarchy())
            return p;
    return nullptr;
}

// Sets group along with the list, so update() can tell a change of panel by comparing the two.
// Controls that take no press are dropped at the end, which may leave the list empty.
void MenuFocus::collect()
{
    candidates.clear();
    group = openPanel();
    if (group) {
        group->getComponentsInChildren(candidates);
    } else {
        for (const auto& c : Controls)
            if (eng::Selectable* s = c.get())
                candidates.push_back(s);
    }
    candidates.erase(std::remove_if(candidates.begin(), candidates.end(),
                                    [](eng::Selectable* s) { return !s->acceptsPointer(); }),
                     candidates.end());
}

void MenuFocus::focusOn(eng::Selectable* control)
{
    focus = control ? eng::Ref<eng::Selectable>(control) : eng::Ref<eng::Selectable>();
    eng::Object* frame = Highlight.get();
    if (!frame)
        return;
    frame->setActive(control != nullptr);
    if (control)
        frame->setParent(&control->object(), false);
}

void MenuFocus::Move(int steps)
{
    collect();
    if (candidates.empty()) {
        focusOn(nullptr);
        return;
    }
    auto it = std::find(candidates.begin(), candidates.end(), focus.get());
    // The focused control is no longer a candidate: restart at the first one, whatever steps says.
    // update() relies on this when it calls Move(0).
    if (it == candidates.end()) {
        focusOn(candidates.front());
        return;
    }
    const int n = int(candidates.size());
    // Wraps at both ends. The added n is for steps back, as % keeps the sign: with 5 controls, one
    // step back from 0 gives (-1 + 5) % 5 = 4.
    const int at = ((int(it - candidates.begin()) + steps) % n + n) % n;
    focusOn(candidates[size_t(at)]);
}

void MenuFocus::Press()
{
    eng::Selectable* s = focus.get();
    if (!s || !s->acceptsPointer())
        return;
    if (auto* b = dynamic_cast<eng::Button*>(s)) {
        b->onPress.invoke();
        b->onRelease.invoke();
        b->onClick.invoke();
    } else if (auto* t = dynamic_cast<eng::Toggle*>(s)) {
        t->setIsOn(!t->isOn());
    }
}

void MenuFocus::update()
{
    // A panel opened or closed, or the focused control went away: start over in the group now shown.
    eng::Selectable* s = focus.get();
    eng::Object* panel = openPanel();
    // group still names the old panel here; collect() overwrites it below. Going from one panel
    // straight to another leaves returnTo alone, so the menu control is still remembered.
    if (panel != group) {
        // Into a panel from the menu: remember where the player was; back out: return there.
        if (!group)
            returnTo = focus;
        eng::Selectable* back = panel ? nullptr : returnTo.get();
        collect();
        focusOn(back && back->acceptsPointer() ? back : candidates.empty() ? nullptr : candidates.front());
    } else if (!s || !s->acceptsPointer()) {
        Move(0);
    }

    const eng::Input& in = input();
    const float v = in.getAxisRaw("Vertical"), h = in.getAxisRaw("Horizontal");
    int direction = 0;
    if (std::fabs(v) >= 0.5f || std::fabs(h) >= 0.5f)
        direction = std::fabs(v) >= std::fabs(h) ? (v > 0 ? -1 : 1) : (h > 0 ? 1 : -1);
    // Left and right on a slider move its value, a tenth of its range a step.
    auto* slider = dynamic_cast<eng::Slider*>(focus.get());
    const bool sideways = std::fabs(h) >= 0.5f && std::fabs(h) > std::fabs(v);
    if (direction != 0 && direction != lastDirection) {
        if (slider && sideways)
            slider->setValue(slider->value() +
                             (h > 0 ? 0.1f : -0.1f) * (slider->maxValue() - slider->minValue()));
        else
            Move(direction);
    }
    // A held direction acts once; falling below 0.5 on both axes stores 0 and arms the next step.
    lastDirection = direction;

    if (in.keyDown(eng::Input::Key::Submit) || in.getButtonDown("Jump"))
        Press();
}

} // namespace game
