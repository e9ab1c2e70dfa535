// The stranger stuck in the village and at work once freed, the mage's golden flower and his house,
// and the visitor who comes only to a hero with all six crystals.
#include "engine/anim/Animator.h"
#include "engine/audio/SoundSource.h"
#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/physics/BoxCollider.h"
#include "game/player/HeroFixture.h"
#include "game/story/Stranger.h"
#include "game/world/ProgressKeys.h"

#include <cmath>
#include <map>
#include <set>
#include <string>

namespace {

// Checks village pieces that stored keys switch on or off, and what a visit does to them. Village
// stores the given keys, loads the pieces beside a hero and an achievement pop-up, and runs one
// frame; the tests then teleport the hero into a piece's zone and read keys, active objects and
// animator states as time is stepped. The working stranger and the mage's house go by the keys
// found at load, so each starting state gets a new Village.
constexpr float kDt = 0.02f;

// No comma at the end: the Village constructor adds it. AchBox starts inactive, which keeps
// popupShown() false until a pop-up comes.
const std::string kPopup = R"(
  {"name":"Popup","components":[{"type":"ShowAchievement","AchBox":"AchBox","HatPic":"AchBox/HatPic:Image",
     "Hats":["hats/hat1","hats/hat2","hats/hat3","hats/hat4","hats/hat5","hats/hat6","hats/hat7","hats/hat8",
             "hats/hat9","hats/hat10"]}],
   "children":[{"name":"AchBox","active":false,"components":[{"type":"UiRect"},{"type":"Animator","controller":"anims/achievement_box.json"}],
      "children":[{"name":"HatPic","components":[{"type":"UiRect"},{"type":"Image"}]}]}]})";

// The hero on a floor; `objects` (a scene object list) is loaded after `keys` are stored, as the
// world finds them when it loads.
struct Village : test::HeroFixture {
    Village(const std::map<std::string, int>& keys, const std::string& objects)
    {
        for (const auto& [k, v] : keys)
            w.prefs().setInt(k, v);
        w.load(R"({"version":1,"objects":[)" + kPopup + "," + objects + "]}");
        w.step(1);
    }
    void heroTo(float x)
    {
        w.scene().findWithTag("Player")->setPosition(eng::Vec3(x, 0.02f, 0));
        body->setVelocity({0, 0});
    }
    void wait(float seconds) { w.step(int(std::lround(seconds / kDt))); }
    bool active(const char* path)
    {
        eng::Object* o = w.find(path);
        // A missing object counts as not active, and so does a child whose parent is off: with the
        // golden flower gone, its Mage reads false too.
        return o && o->activeInHierarchy();
    }
    bool popupShown() { return w.find("/Popup/AchBox")->activeSelf(); }
    int key(const char* k) { return w.prefs().getInt(k); }
};

const char* kStrangers = R"(
  {"prefab":"prefabs/stranger_stuck.json","position":[10,0]},
  {"prefab":"prefabs/working_stranger.json","position":[30,0]})";

TEST(Stranger, ATouchFreesHimAndHeVanishesAfterHisStartledJump)
{
    for (int earned : {0, 1}) {
        SCOPED_TRACE(earned);
        Village v({{"Achievement3", earned}}, kStrangers);
        auto* zone = v.w.find("/StrangerStuck")->getComponent<eng::BoxCollider>();
        auto* anim = v.w.find("/StrangerStuck")->getComponent<eng::Animator>();
        v.heroTo(10);
        v.w.step(2);
        EXPECT_EQ(v.key("StrangerisFree"), 1);
        EXPECT_EQ(v.key("Achievement3"), 1);
        EXPECT_EQ(v.popupShown(), earned == 0) << "the pop-up only for a new achievement";
        // The hero is still standing there; with the zone off he cannot set off a second touch.
        EXPECT_FALSE(zone->enabled());
        // Counted from the end of the two touch frames, the checks fall at 0.26 and 0.36 s for the
        // jump, then at 1.26 and 1.36 s for the vanishing, close on either side of 0.3 and 1.3.
        v.wait(0.25f);
        EXPECT_EQ(anim->stateName(), "Stuck");
        v.wait(0.1f);
        EXPECT_EQ(anim->stateName(), "Hitted") << "0.3 s after the touch";
        v.wait(0.9f);
        EXPECT_TRUE(v.active("/StrangerStuck"));
        v.wait(0.1f);
        EXPECT_FALSE(v.active("/StrangerStuck")) << "gone 1.3 s after the touch";
        EXPECT_FALSE(v.active("/WorkingStranger/Stranger")) << "the working one shows from the next load";
    }
}

// The stuck stranger goes by the key alone; the working one looks at it only with CheckPrefs set,
// which is why the last case shows both at once with the key at 0.
TEST(Stranger, TheKeyDecidesWhichStrangerTheWorldStartsWith)
{
    struct Case {
        const char* what;
        int freed;
        bool checkPrefs;
        bool stuck, working;
    } cases[] = {
        {"not freed yet", 0, true, true, false},
        {"freed", 1, true, false, true},
        {"the working one not told to look", 0, false, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Village v({{"StrangerisFree", c.freed}},
                  std::string(R"({"prefab":"prefabs/stranger_stuck.json","position":[10,0]},
                   {"prefab":"prefabs/working_stranger.json","position":[30,0],
                    "overrides":{"Stranger:WorkingStranger.CheckPrefs":)") +
                      (c.checkPrefs ? "true" : "false") + "}}");
        EXPECT_EQ(v.active("/StrangerStuck"), c.stuck);
        EXPECT_EQ(v.active("/WorkingStranger/Stranger"), c.working);
        EXPECT_EQ(v.active("/WorkingStranger/Planks"), c.working) << "his planks go with him";
    }
}

TEST(WorkingStranger, WorksThreeSecondsThenRestsTwoToFiveAndWorksEightToThirteen)
{
    Village v({{"StrangerisFree", 1}}, R"({"prefab":"prefabs/working_stranger.json","position":[30,0]})");
    auto* s = v.w.find("/WorkingStranger/Stranger")->getComponent<game::WorkingStranger>();
    auto* source = v.w.find("/WorkingStranger/Stranger")->getComponent<eng::SoundSource>();
    std::set<int> rests, works;
    // Begins true because he is expected to start at work; otherwise the first frame would count
    // as a change and firstWork would come out as 0.
    bool working = true;
    int since = 0, blows = 0, firstWork = -1;
    // 600 s of play. If the lengths are drawn evenly, a round takes about 14 s, 3.5 of rest and
    // 10.5 of work, so some 40 rounds give every length a chance to turn up.
    for (int frame = 0; frame < 30000; ++frame) {
        v.w.step(1);
        ++since;
        if (source->isPlaying()) {
            ++blows;
            source->stop();
        }
        if (s->work == working)
            continue;
        const int seconds = int(std::lround(since * kDt));
        // `working` still holds the state that has just ended. The first stint is kept apart, as
        // its 3 s would not fit the 8 to 13 of the later ones.
        if (working && firstWork < 0)
            firstWork = seconds;
        else
            (working ? works : rests).insert(seconds);
        working = s->work;
        since = 0;
    }
    EXPECT_EQ(firstWork, 3);
    EXPECT_EQ(rests, (std::set<int>{2, 3, 4, 5})) << "never 6";
    EXPECT_EQ(works, (std::set<int>{8, 9, 10, 11, 12, 13})) << "never 14";
    EXPECT_GT(blows, 100) << "the hammering clip sounds each blow";
}

const char* kFlower = R"(
  {"prefab":"prefabs/golden_flower.json","position":[10,0]},
  {"prefab":"prefabs/mage_house.json","position":[30,0]})";

// Of the three key values only 1 lets a touch do anything: it turns to 2 and earns the
// achievement. At 2 the flower is off from the start, so the hero finds nothing to touch.
TEST(GoldenFlower, OnlyTheWateringCanMakesItBloomAndBringsTheMage)
{
    struct Case {
        int mageFlower;
        bool flowerAtStart;
        int after; // the key after a touch
    } cases[] = {{0, true, 0}, {1, true, 2}, {2, false, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mageFlower);
        Village v({{"MageFlower", c.mageFlower}}, kFlower);
        EXPECT_EQ(v.active("/GoldenFlower"), c.flowerAtStart);
        EXPECT_EQ(v.active("/GoldenFlower/Mage"), c.flowerAtStart);
        EXPECT_EQ(v.active("/MageHouse/Mage"), c.mageFlower == 2) << "at home only once he has his flower";
        EXPECT_EQ(v.active("/MageHouse/Flower"), c.mageFlower == 2);
        v.heroTo(10);
        v.w.step(2);
        EXPECT_EQ(v.key("MageFlower"), c.after);
        EXPECT_EQ(v.key("Achievement6"), c.mageFlower == 1 ? 1 : 0);
        EXPECT_EQ(v.popupShown(), c.mageFlower == 1);
        if (c.mageFlower != 1)
            continue;
        auto* mage = v.w.find("/GoldenFlower/Mage")->getComponent<eng::Animator>();
        EXPECT_EQ(v.w.find("/GoldenFlower/Flower")->getComponent<eng::Animator>()->stateName(), "Watered");
        v.wait(4.9f);
        EXPECT_EQ(mage->stateName(), "Wait");
        v.wait(0.2f);
        EXPECT_EQ(mage->stateName(), "Grab") << "5 s after the touch";
        v.wait(2.3f);
        EXPECT_TRUE(v.active("/GoldenFlower/Mage"));
        v.wait(0.2f);
        EXPECT_FALSE(v.active("/GoldenFlower")) << "flower and mage gone 7.5 s after the touch";
        EXPECT_FALSE(v.active("/MageHouse/Mage")) << "at his house from the next load on";
    }
}

TEST(GoldenFlower, ASecondVisitAfterWateringChangesNothing)
{
    Village v({{"MageFlower", 1}}, kFlower);
    v.heroTo(10);
    v.w.step(2);
    v.heroTo(0);
    v.w.step(2);
    // Cleared by hand after the first touch has earned it; left at 1 it could not tell whether the
    // second visit earned it again. Six frames pass in all, far short of 7.5 s, so the flower is
    // still there.
    v.w.prefs().setInt("Achievement6", 0);
    v.heroTo(10);
    v.w.step(2);
    EXPECT_EQ(v.key("Achievement6"), 0) << "the key now reads 2: nothing starts again";
}

TEST(Rescues, AVisitCutShortByTheRoomSwitchingOffEndsWhenTheRoomComesBack)
{
    struct Case {
        const char* piece;
        std::map<std::string, int> keys;
        float leaveAfter; // seconds from the touch until the room goes off
        float goneAfter;  // seconds after the room is back until the piece is gone
    } cases[] = {{"/GoldenFlower", {{"MageFlower", 1}}, 3.0f, 7.5f}, {"/StrangerStuck", {}, 0.5f, 1.3f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.piece);
        Village v(c.keys, std::string(kFlower) + "," +
                              R"({"prefab":"prefabs/stranger_stuck.json","position":[20,0]})");
        // `piece` is a plain char pointer; the std::string makes this compare the text, not the
        // addresses.
        v.heroTo(c.piece == std::string("/GoldenFlower") ? 10 : 20);
        v.w.step(2);
        // He is out of the zone before the room goes off, so no new touch can restart the visit
        // when it is back; the piece has to do that itself.
        v.heroTo(0);
        v.wait(c.leaveAfter);
        v.w.find(c.piece)->setActive(false);
        v.wait(20);
        v.w.find(c.piece)->setActive(true);
        // The full time counts again from the room's return: the flower is still there after 7.4
        // s, though only about 4.5 s were left of its first visit, and the stranger after 1.2 s
        // with about 0.8 s left.
        v.wait(c.goneAfter - 0.1f);
        EXPECT_TRUE(v.active(c.piece));
        v.wait(0.2f);
        EXPECT_FALSE(v.active(c.piece)) << "its visit ran again from the start";
    }
}

const char* kVisitor = R"(
  {"name":"Impetta","active":false},
  {"prefab":"prefabs/impetta_show.json","position":[10,0],"overrides":{":ImpettaShow.Impetta":"/Impetta"}})";

TEST(ImpettaShow, FiveCrystalsShowTheEmptyPlaceAtEveryEntrySixBringTheVisitor)
{
    for (int held : {5, 6}) {
        SCOPED_TRACE(held);
        std::map<std::string, int> crystals;
        for (int i = 0; i < held; ++i)
            crystals[std::string(game::keys::Crystal[size_t(i)].name)] = 1;
        Village v(crystals, kVisitor);
        auto* zone = v.w.find("/ImpettaShow")->getComponent<eng::BoxCollider>();
        for (int entry = 0; entry < 2; ++entry) {
            SCOPED_TRACE(entry);
            v.heroTo(10);
            v.w.step(3);
            EXPECT_EQ(v.active("/Impetta"), held == 6);
            EXPECT_EQ(v.active("/ImpettaShow/NoCrystals"), held == 5);
            EXPECT_EQ(zone->enabled(), held == 5) << "with all six the zone rests while the hero is in it";
            if (held == 5) // someone switched the figure off between two visits: the entry decides again
                v.w.find("/ImpettaShow/NoCrystals")->setActive(false);
            // Leaving for three frames makes the next heroTo(10) a new entry instead of a
            // continued stay.
            v.heroTo(0);
            v.w.step(3);
        }
    }
}

} // namespace
