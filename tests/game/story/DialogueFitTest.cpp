// Every line of the characters' dialogue files fits its text box, in both languages, on the
// smallest and the widest screens we support: no line runs out of the portrait panel or the
// floating speech.
#include "StoryFixture.h"

#include "engine/ui/Canvas.h"
#include "engine/ui/UiRect.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>

namespace {

nlohmann::json readValue(const std::string& file)
{
    std::ifstream in(std::string(EMBERLEAP_SOURCE_DIR) + "/assets/dialogue/" + file);
    return nlohmann::json::parse(in).at("value");
}

// The box's size and the text's size, both in canvas units, after a layout.
void expectFits(story::Story& s, eng::Text* box, const std::string& line)
{
    box->text = line;
    s.w.step(1);
    const eng::Rect& r = box->object().getComponent<eng::UiRect>()->localRect();
    const eng::Vec2 room(r.w, r.h);
    const eng::Vec2 used = box->preferredSize();
    EXPECT_LE(used.x, room.x + 0.5f) << line;
    EXPECT_LE(used.y, room.y + 0.5f) << line;
    EXPECT_GT(used.y, 0) << line;
}

} // namespace

TEST(DialogueFit, EveryLineFitsItsBoxOnSmallAndWideScreens)
{
    for (auto [w, h] : {std::pair{960, 720}, std::pair{2400, 1080}}) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        story::Story s;
        s.w.engine().platform().setScreenSize(w, h);
        // The game screen's canvas settings (prefabs/game_ui.json).
        auto* canvas = s.w.find("/Canvas")->getComponent<eng::Canvas>();
        canvas->referenceResolution = {1280, 720};
        canvas->matchWidthOrHeight = 0.5f;
        s.w.find("/Canvas/DialoguePanel")->setActive(true);
        s.w.step(1);
        int lines = 0;
        for (const char* file : {"tutor.json", "rezzetta.json", "impetta.json"}) {
            const nlohmann::json d = readValue(file);
            expectFits(s, s.panelText, d.at("RuName"));
            for (const auto& t : d.at("text")) {
                expectFits(s, s.panelText, t.at("sentencesEng"));
                expectFits(s, s.panelText, t.at("sentencesRus"));
                lines += 2;
            }
        }
        for (const char* file : {"villager.json", "mage_hint.json", "ice_hint.json", "cage_hint.json"})
            for (const auto& d : readValue(file))
                for (const char* language : {"sentencesEng", "sentencesRus"})
                    for (const auto& sentence : d.at(language)) {
                        expectFits(s, s.speech, sentence);
                        ++lines;
                    }
        EXPECT_GT(lines, 40) << "the dialogue files were read";
    }
}
