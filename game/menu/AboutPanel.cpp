#include "game/menu/AboutPanel.h"

#include "engine/assets/AssetDatabase.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/ui/Text.h"

#include <algorithm>
#include <string_view>

namespace game {

void AboutPanel::describe(eng::TypeBuilder<AboutPanel>& t)
{
    t.field("Notices", &AboutPanel::Notices).field("LinesPerPage", &AboutPanel::LinesPerPage);
    t.field("Body", &AboutPanel::Body).field("PageText", &AboutPanel::PageText);
    t.method("NextPage", &AboutPanel::NextPage)
        .method("PreviousPage", &AboutPanel::PreviousPage)
        .method("Close", &AboutPanel::Close);
}

void AboutPanel::onCreate()
{
    std::string text, error;
    if (!scene().assets().readText(Notices, text, error)) {
        eng::Log::error("AboutPanel: " + error);
        text = error;
    }
    // Pages of whole paragraphs where they fit, read once: turning a page only swaps the shown text.
    std::vector<std::string_view> lines;
    for (size_t at = 0; at < text.size();) {
        size_t end = text.find('\n', at);
        if (end == std::string::npos)
            end = text.size();
        lines.emplace_back(text.data() + at, end - at);
        at = end + 1;
    }
    const int perPage = std::max(1, LinesPerPage);
    std::string current;
    int count = 0;
    auto endPage = [&] {
        pages.push_back(std::move(current));
        current.clear();
        count = 0;
    };
    for (size_t i = 0; i < lines.size(); ++i) {
        if (lines[i].empty()) {
            if (count == 0)
                continue; // no page starts with a blank line
            size_t next = i + 1;
            while (next < lines.size() && !lines[next].empty())
                ++next;
            if (count + 1 + int(next - i - 1) > perPage) {
                endPage(); // the next paragraph starts the next page
                continue;
            }
        }
        if (count == perPage)
            endPage();
        current.append(lines[i]).push_back('\n');
        ++count;
    }
    if (count > 0 || pages.empty())
        endPage();
    for (size_t i = 0; i < pages.size(); ++i)
        pageNumbers.push_back(std::to_string(i + 1) + " / " + std::to_string(pages.size()));
}

void AboutPanel::onEnable()
{
    show(0);
}

void AboutPanel::show(int index)
{
    if (pages.empty())
        return;
    shown = std::clamp(index, 0, pageCount() - 1);
    if (eng::Text* body = Body.get())
        body->text = pages[size_t(shown)];
    if (eng::Text* number = PageText.get())
        number->text = pageNumbers[size_t(shown)];
}

void AboutPanel::lateUpdate()
{
    if (input().backPressed())
        Close();
}

void AboutPanel::NextPage()
{
    show(shown + 1 < pageCount() ? shown + 1 : 0);
}

void AboutPanel::PreviousPage()
{
    show(shown > 0 ? shown - 1 : pageCount() - 1);
}

void AboutPanel::Close()
{
    object().setActive(false);
}

bool AboutPanel::takesTheBackKey(const eng::Scene& scene)
{
    return scene.findObjectOfType<AboutPanel>() != nullptr;
}

} // namespace game
