#pragma once
// The About screen: the licence notices of everything the game is built with, read from a text
// asset and shown a page at a time. The side arrows' buttons turn the pages; the back key (Escape,
// the phone's back, a pad's B) or the close button closes it.
#include "engine/core/Describe.h"

#include <string>
#include <vector>

namespace eng {
class Scene;
class Text;
} // namespace eng

namespace game {

class AboutPanel : public eng::Component {
    EMBER_COMPONENT(AboutPanel)
public:
    std::string Notices; // the text asset
    int LinesPerPage = 12;

    void onCreate() override;
    void onEnable() override;
    void lateUpdate() override;

    void NextPage();
    void PreviousPage();
    void Close();

    int page() const { return shown; }
    int pageCount() const { return int(pages.size()); }
    // True while the panel is shown: the back key closes it (late in the frame, so that the menu's
    // own handling of the key still sees it open) and asks nothing else.
    static bool takesTheBackKey(const eng::Scene& scene);

    static void describe(eng::TypeBuilder<AboutPanel>& t);

private:
    eng::Ref<eng::Text> Body;     // the page's lines
    eng::Ref<eng::Text> PageText; // "1 / 2"
    std::vector<std::string> pages;
    std::vector<std::string> pageNumbers;
    int shown = 0;

    void show(int index);
};

} // namespace game
