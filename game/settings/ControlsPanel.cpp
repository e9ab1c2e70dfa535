/*
 * Shows the keys of six actions and rebinds them through a wait held in waiting, armed and
 * refocusNext. Rebind starts the wait and switches the menu focus off; update lets one call pass,
 * then takes the next key or the back press, ends the wait, and returns the focus on the following
 * update. A new key goes to the input first, and the settings are then written from the input's
 * bindings.
 */
#include "game/settings/ControlsPanel.h"

#include "engine/input/Input.h"
#include "engine/ui/Text.h"
#include "game/menu/LanguageRule.h"
#include "game/menu/MenuFocus.h"
#include "game/settings/Settings.h"

namespace game {

namespace {

using Key = eng::Input::Key;
// The row number indexes this array, so the labels, the name lists and the numbers the buttons
// pass to Rebind must keep the same order.
constexpr Key kActions[ControlsPanel::kRows] = {Key::Left, Key::Right, Key::Up,
                                                Key::Down, Key::Jump,  Key::Pause};

} // namespace

void ControlsPanel::describe(eng::TypeBuilder<ControlsPanel>& t)
{
    t.field("Labels", &ControlsPanel::Labels);
    t.field("RuNames", &ControlsPanel::RuNames);
    t.field("EngNames", &ControlsPanel::EngNames);
    t.field("RuWaiting", &ControlsPanel::RuWaiting);
    t.field("EngWaiting", &ControlsPanel::EngWaiting);
    t.field("Focus", &ControlsPanel::Focus);
    t.method("Rebind", &ControlsPanel::Rebind);
    t.method("ResetKeys", &ControlsPanel::ResetKeys);
    t.method("Refresh", &ControlsPanel::Refresh);
}

void ControlsPanel::onStart()
{
    Refresh();
}

// Builds each line as name, colon and keys joined by " / ". A code of 0 is an empty slot, a row
// with no keys shows "-", and the awaiting row shows the prompt instead.
void ControlsPanel::Refresh()
{
    const bool ru = isRussian(scene());
    const std::vector<std::string>& names = ru ? RuNames : EngNames;
    const eng::Input& in = input();
    for (int row = 0; row < kRows && row < int(Labels.size()); ++row) {
        eng::Text* label = Labels[size_t(row)].get();
        if (!label)
            continue;
        std::string line = row < int(names.size()) ? names[size_t(row)] + ": " : std::string();
        if (row == waiting) {
            line += ru ? RuWaiting : EngWaiting;
        } else {
            std::string keys;
            for (int slot = 0; slot < eng::Input::kBindingsPerKey; ++slot)
                if (int code = in.keyBinding(kActions[row], slot); code != 0)
                    keys += (keys.empty() ? "" : " / ") + eng::Input::keyName(code);
            line += keys.empty() ? "-" : keys;
        }
        label->setText(std::move(line));
    }
}

void ControlsPanel::setFocusEnabled(bool on)
{
    if (MenuFocus* f = Focus.get())
        f->setEnabled(on);
}

// A call during a wait moves the wait to the new row and lets a frame pass again. Clearing
// refocusNext drops a focus return still pending from an earlier wait, which would otherwise wake
// the menu during this one.
void ControlsPanel::Rebind(int row)
{
    if (row < 0 || row >= kRows)
        return;
    waiting = row;
    armed = false;
    refocusNext = false;
    setFocusEnabled(false);
    Refresh();
}

// Writes every slot of all six actions, not just the changed one, because giving a key to one
// action can take it from another.
void ControlsPanel::store()
{
    eng::SettingsStore* s = Settings::store(scene());
    if (!s)
        return;
    const eng::Input& in = input();
    for (Key k : kActions)
        for (int slot = 0; slot < eng::Input::kBindingsPerKey; ++slot)
            Settings::setWhole(*s, Settings::keyName(int(k), slot), in.keyBinding(k, slot));
}

void ControlsPanel::ResetKeys()
{
    // The reset must come before store, which copies whatever the input holds.
    input().resetKeyBindings();
    store();
    Refresh();
}

// The frame comparison covers a caller that asks after update has already ended the wait in the
// same frame.
bool ControlsPanel::takesTheBackKey(const eng::Scene& scene)
{
    const ControlsPanel* p = scene.findObjectOfType<ControlsPanel>();
    return p && (p->waiting >= 0 || p->cancelledFrame == p->time().frameCount());
}

void ControlsPanel::update()
{
    // The focus comes back one update late, so that the key that ended the wait does not also act
    // on the menu.
    if (refocusNext) {
        refocusNext = false;
        setFocusEnabled(true);
    }
    if (waiting < 0)
        return;
    // The press that started the wait (Enter, the pad's A, a click) is not the key asked for.
    if (!armed) {
        armed = true;
        return;
    }
    eng::Input& in = input();
    const int code = in.keyCodeDown();
    // When a key code and a back press arrive together, the cancel wins and no binding changes.
    const bool cancel = in.backPressed();
    if (code == 0 && !cancel)
        return;
    if (cancel)
        cancelledFrame = time().frameCount();
    if (!cancel) {
        // A key that drives Submit is ignored and the wait goes on.
        const Key k = in.keyForCode(code);
        if (k == Key::Submit)
            return; // Enter stays the menu's own
        in.setKeyBinding(kActions[waiting], 0, code);
        store();
    }
    waiting = -1;
    refocusNext = true;
    Refresh();
}

} // namespace game
