// Static texts and fonts in the language of the texts, and every label of the game screen in both.
#include "game/menu/TextLang.h"
#include "engine/assets/SceneManager.h"
#include "engine/platform/Platform.h"
#include "engine/ui/Text.h"
#include "game/menu/TextLanguageChanger.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

const char* kScene = R"({"version":1,"objects":[
    {"name":"Label","components":[{"type":"Text","text":"as placed"},
        {"type":"TextLang","dialogueText":".:Text","RuText":"Пламя","EngText":"Flame"},
        {"type":"TextLanguageChanger","EngFont":"fonts/DejaVuSans.ttf","RusFont":"fonts/pixel.json"}]},
    {"name":"Loose","components":[{"type":"Text","text":"as placed"},
        {"type":"TextLang","RuText":"Пламя","EngText":"Flame"}]}]})";

TEST(TextLang, FillsTheTextAndTheFontByTheLanguageOfTheTexts)
{
    struct Case {
        const char* lang;
        const char* text;
        const char* font;
    };
    const Case cases[] = {
        {"ru", "Пламя", "fonts/pixel.json"},
        {"en", "Flame", "fonts/DejaVuSans.ttf"},
        {"de", "Flame", "fonts/DejaVuSans.ttf"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lang);
        test::TestWorld w;
        w.scene().service<eng::Platform>()->setLanguage(c.lang);
        w.load(kScene);
        w.step();
        const eng::Text* text = w.find("/Label")->getComponent<eng::Text>();
        EXPECT_EQ(text->text, c.text);
        ASSERT_TRUE(text->font);
        EXPECT_EQ(text->font.path(), c.font);
        EXPECT_EQ(w.find("/Loose")->getComponent<eng::Text>()->text, "as placed") << "no text field: nothing";
    }
}

bool hasCyrillic(const std::string& s)
{
    for (size_t i = 0; i + 1 < s.size(); ++i)
        if ((unsigned char)s[i] == 0xD0 || (unsigned char)s[i] == 0xD1)
            return true;
    return false;
}

bool hasLetters(const std::string& s)
{
    for (unsigned char c : s)
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c >= 0x80)
            return true;
    return false;
}

void showAll(eng::Object& o)
{
    o.setActive(true);
    for (int i = 0; i < o.childCount(); ++i)
        showAll(*o.child(i));
}

// Every word the game screen shows, panels and screens included, comes in Russian and English: a
// text with words of its own carries both, or is written at run time by a component.
TEST(TextLang, EveryLabelOfTheGameScreenIsInRussianAndEnglish)
{
    for (const char* lang : {"ru", "en"}) {
        SCOPED_TRACE(lang);
        test::TestWorld w;
        w.scene().service<eng::Platform>()->setLanguage(lang);
        std::string error;
        ASSERT_TRUE(w.engine().scenes().loadNow("testroom", error)) << error;
        // Every panel and screen shown, as each would be when it opens (their texts are chosen then).
        showAll(*w.find("/Canvas"));
        std::vector<eng::Text*> texts;
        w.find("/Canvas")->getComponentsInChildren<eng::Text>(texts, true);
        std::vector<game::TextLang*> labels;
        w.find("/Canvas")->getComponentsInChildren<game::TextLang>(labels, true);
        EXPECT_GE(labels.size(), 20u);
        for (const game::TextLang* l : labels) {
            SCOPED_TRACE(l->object().path());
            EXPECT_TRUE(hasCyrillic(l->RuText)) << l->RuText;
            EXPECT_FALSE(hasCyrillic(l->EngText)) << l->EngText;
            EXPECT_TRUE(hasLetters(l->EngText));
        }
        for (const eng::Text* t : texts) {
            SCOPED_TRACE(t->object().path());
            if (hasLetters(t->text)) {
                EXPECT_NE(t->object().getComponent<game::TextLang>(), nullptr) << t->text;
                EXPECT_EQ(hasCyrillic(t->text), std::string(lang) == "ru") << t->text;
            }
            ASSERT_TRUE(t->font);
            EXPECT_EQ(t->font.path(), "fonts/pixel.json") << "the pixel font with Cyrillic";
        }
    }
}

// The shipped dialogue texts (the portrait panel's title and lines, the floating speech) carry a
// TextLanguageChanger: each gets its language's font before its first frame, and the one pixel font
// of the interface serves Russian, English and every other language (English's font).
TEST(TextLanguageChanger, GivesTheShippedDialogueTextsTheFontOfTheirLanguage)
{
    for (const char* lang : {"ru", "en", "de"}) {
        SCOPED_TRACE(lang);
        test::TestWorld w;
        w.scene().service<eng::Platform>()->setLanguage(lang);
        std::string error;
        ASSERT_TRUE(w.engine().scenes().loadNow("talkroom", error)) << error;
        w.load(R"({"version":1,"objects":[{"prefab":"prefabs/speech.json","name":"Speech"}]})");
        w.find("/Canvas/DialoguePanel")->setActive(true);
        w.step(2);
        std::vector<game::TextLanguageChanger*> changers;
        for (const char* root : {"/Canvas/DialoguePanel", "/Speech"})
            w.find(root)->getComponentsInChildren<game::TextLanguageChanger>(changers, true);
        ASSERT_EQ(changers.size(), 3u) << "the title, the lines and the speech";
        for (const game::TextLanguageChanger* c : changers) {
            SCOPED_TRACE(c->object().path());
            const eng::Text* text = c->object().getComponent<eng::Text>();
            ASSERT_NE(text, nullptr);
            ASSERT_TRUE(text->font);
            const eng::Asset<eng::Font>& wanted = std::string(lang) == "ru" ? c->RusFont : c->EngFont;
            EXPECT_EQ(text->font.path(), wanted.path());
            EXPECT_EQ(text->font.path(), "fonts/pixel.json") << "the interface's pixel font, with Cyrillic";
        }
    }
}

} // namespace
