#pragma once
// The controls panel: one row per action (left, right, up, down, jump, pause) showing its keys.
// Pressing a row's button (Rebind with the row's number) waits for the next key, which becomes the
// action's first key; a key that drove another action leaves it. Escape (or the pad's B) cancels.
// ResetKeys brings back the default keys. Bindings are stored in the settings at once.
#include "engine/core/Describe.h"

#include <cstdint>
#include <string>
#include <vector>

namespace eng {
class Scene;
class Text;
} // namespace eng

namespace game {

class MenuFocus;

class ControlsPanel : public eng::Component {
    EMBER_COMPONENT(ControlsPanel)
public:
    std::vector<eng::Ref<eng::Text>> Labels; // per row, in the order of kActions
    std::vector<std::string> RuNames;        // the actions' names, Russian and English
    std::vector<std::string> EngNames;
    std::string RuWaiting = "Нажмите клавишу";
    std::string EngWaiting = "Press a key";
    eng::Ref<MenuFocus> Focus; // stilled while a key is awaited, so the key does nothing else

    // The action of each row.
    static constexpr int kRows = 6;

    void onStart() override;
    void update() override;

    void Rebind(int row);
    void ResetKeys();
    void Refresh();
    // The row awaiting a key, or -1.
    int waitingRow() const { return waiting; }
    // True while a shown controls panel awaits a key, and on the frame the back key cancelled the
    // wait: that back press is the panel's, not a request to quit.
    static bool takesTheBackKey(const eng::Scene& scene);

    static void describe(eng::TypeBuilder<ControlsPanel>& t);

private:
    void store();
    void setFocusEnabled(bool on);

    int waiting = -1;
    uint64_t cancelledFrame = UINT64_MAX; // the frame whose back press cancelled the wait
    bool armed = false;                   // the frame that started the wait has passed
    bool refocusNext = false;             // give the menu its keys back next frame
};

} // namespace game
