#pragma once
// Pages through the tutorial: `Panels` are its pages in order, one shown at a time; Next on the last
// page, or Close on any page, closes the tutorial (`TutorialPanel`) and leaves it ready to start
// again from its first page.
#include "engine/core/Describe.h"

#include <vector>

namespace game {

class TutorialControl : public eng::Component {
    EMBER_COMPONENT(TutorialControl)
public:
    std::vector<eng::Ref<eng::Object>> Panels;
    eng::Ref<eng::Object> TutorialPanel;

    void NextButton();
    // On the first page the page stays shown (a tutorial with no page would be a blank box).
    void PrevButton();
    // The tutorial's close control: closes it from whatever page is shown.
    void Close();

    // True while a tutorial is open: the back key closes it then, and opens no exit panel.
    static bool takesTheBackKey(const eng::Scene& scene);

    static void describe(eng::TypeBuilder<TutorialControl>& t);

private:
    // The first shown page, or -1.
    int firstActive() const;
    void setPage(size_t i, bool on);
};

} // namespace game
