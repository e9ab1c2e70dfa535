// The About screen: every line of the installed notices on exactly one page, pages turned both ways
// with wrap-around, and closed by the back key (Escape, a pad's B) or its close button without
// asking to quit, the focus back on the menu's About button.
#include "game/menu/AboutPanel.h"

#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/menu/MenuFocus.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace {

using Key = eng::Input::Key;

struct About {
    test::TestWorld w;
    About()
    {
        std::string error;
        EXPECT_TRUE(w.engine().scenes().loadNow("menu", error)) << error;
        w.step(2);
    }
    void tap(Key k)
    {
        w.key(k, true);
        w.step();
        w.key(k, false);
        w.step();
    }
    std::string focused()
    {
        eng::Selectable* s = w.find("/MenuManager")->getComponent<game::MenuFocus>()->focused();
        return s ? s->object().name() : "";
    }
    // Down to the About button and Enter.
    void open()
    {
        for (int i = 0; i < 32 && focused() != "AboutButton"; ++i)
            tap(Key::Down);
        ASSERT_EQ(focused(), "AboutButton");
        tap(Key::Submit);
        ASSERT_TRUE(shown());
    }
    bool shown() { return w.find("/Canvas/AboutPanel")->activeInHierarchy(); }
    game::AboutPanel* panel() { return w.find("/Canvas/AboutPanel")->getComponent<game::AboutPanel>(); }
    std::string body() { return w.find("/Canvas/AboutPanel/Box/Body")->getComponent<eng::Text>()->text; }
    std::string number() { return w.find("/Canvas/AboutPanel/Box/Page")->getComponent<eng::Text>()->text; }
};

std::vector<std::string> linesOf(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        if (!line.empty())
            lines.push_back(line);
    return lines;
}

TEST(AboutPanel, EveryLineOfTheNoticesIsOnOnePageAndThePagesWrapBothWays)
{
    About a;
    a.open();
    game::AboutPanel* p = a.panel();
    ASSERT_GE(p->pageCount(), 2) << "the notices do not fit one page at the panel's lines";
    EXPECT_EQ(a.focused(), "PreviousButton") << "the panel takes the focus";

    std::string all;
    for (int i = 0; i < p->pageCount(); ++i) {
        EXPECT_EQ(p->page(), i);
        EXPECT_EQ(a.number(), std::to_string(i + 1) + " / " + std::to_string(p->pageCount()));
        const std::string body = a.body();
        EXPECT_FALSE(linesOf(body).empty()) << "page " << i + 1 << " is empty";
        EXPECT_LE(int(std::count(body.begin(), body.end(), '\n')), p->LinesPerPage);
        all += body;
        p->NextPage();
    }
    EXPECT_EQ(p->page(), 0) << "past the last page comes the first";
    p->PreviousPage();
    EXPECT_EQ(p->page(), p->pageCount() - 1) << "before the first comes the last";

    std::ifstream file(EMBERLEAP_SOURCE_DIR "/assets/about/THIRD-PARTY.txt");
    std::stringstream installed;
    installed << file.rdbuf();
    EXPECT_EQ(linesOf(all), linesOf(installed.str())) << "every line once, in order";
    for (const char* name : {"stb", "nlohmann/json", "GLM", "SDL2", "FreeType", "Box2D", "OpenAL Soft",
                             "zlib", "DejaVu Sans", "GNU Unifont"})
        EXPECT_NE(all.find(name), std::string::npos) << name;
}

TEST(AboutPanel, TheBackKeyAPadsBAndTheCloseButtonCloseItWithoutAskingToQuit)
{
    const std::vector<std::function<void(About&)>> closers = {
        [](About& a) { a.tap(Key::Escape); },
        [](About& a) {
            a.w.engine().input().setPadBack(true);
            a.w.step();
            a.w.engine().input().setPadBack(false);
            a.w.step();
        },
        [](About& a) {
            a.tap(Key::Right);
            a.tap(Key::Right);
            ASSERT_EQ(a.focused(), "CloseButton");
            a.tap(Key::Submit);
        },
    };
    for (size_t i = 0; i < closers.size(); ++i) {
        SCOPED_TRACE("closer " + std::to_string(i));
        About a;
        a.open();
        a.panel()->NextPage();
        closers[i](a);
        EXPECT_FALSE(a.shown());
        EXPECT_FALSE(a.w.find("/Canvas/ExitPanel")->activeInHierarchy()) << "the back press asked to quit";
        EXPECT_EQ(a.focused(), "AboutButton") << "back where it was opened";
        a.open();
        EXPECT_EQ(a.panel()->page(), 0) << "opened again on the first page";
        a.tap(Key::Escape);
        a.tap(Key::Escape);
        EXPECT_TRUE(a.w.find("/Canvas/ExitPanel")->activeInHierarchy()) << "the next back press asks to quit";
    }
}

} // namespace
