#include "game/run/FallLedger.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/platform/ProgressStore.h"
#include "game/player/Collision.h"
#include "game/run/RunRecord.h"
#include "game/run/RunSplits.h"
#include "game/run/SideFile.h"
#include "game/world/LevelManager.h"
#include "game/world/ProgressKeys.h"

#include <algorithm>
#include <nlohmann/json.hpp>

namespace game {
namespace {
// A ledger of every room is a few kilobytes; anything near this is not one.
constexpr std::size_t kMaxLedgerBytes = 1u << 20;
} // namespace

FallCounts::FallCounts()
{
    // Each entry carries its own room number, so it can still be identified after costliest copies
    // and reorders it.
    for (int i = 0; i < kMaxRooms; ++i)
        rooms[size_t(i)].room = i;
}

bool FallCounts::empty() const
{
    return std::all_of(rooms.begin(), rooms.end(), [](const RoomFalls& r) { return r.total() == 0; });
}

std::vector<RoomFalls> FallCounts::costliest(size_t n) const
{
    std::vector<RoomFalls> out;
    for (const RoomFalls& r : rooms)
        if (r.total() > 0)
            out.push_back(r);
    // The stable sort keeps rooms with equal totals in room order: with totals of 5 in room 2, 7
    // in room 4 and 5 in room 6, the first two are rooms 4 and 2.
    std::stable_sort(out.begin(), out.end(),
                     [](const RoomFalls& a, const RoomFalls& b) { return a.total() > b.total(); });
    if (out.size() > n)
        out.resize(n);
    return out;
}

std::string FallCounts::toJson() const
{
    // One room a line, so that a change reads as one line in a diff.
    std::string out = "{\n  \"version\": " + std::to_string(kVersion) + ",\n  \"rooms\": [";
    bool first = true;
    for (const RoomFalls& r : rooms) {
        if (r.total() == 0)
            continue;
        // The separator goes before an entry, so the last one has no trailing comma, which JSON
        // forbids. With no entries, the list closes as "[]".
        out += first ? "\n" : ",\n";
        first = false;
        out += "    {\"room\": " + std::to_string(r.room) + ", \"hard\": " + std::to_string(r.hard) +
               ", \"drops\": " + std::to_string(r.drops) + "}";
    }
    out += first ? "]\n}\n" : "\n  ]\n}\n";
    return out;
}

bool FallCounts::fromJson(const std::string& text, std::string& error)
{
    *this = FallCounts{};
    // The last argument turns exceptions off; bad text gives a discarded value instead, tested
    // next.
    nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        error = "not JSON";
        return false;
    }
    if (!j.contains("version") || !j["version"].is_number_integer() ||
        j["version"].get<long long>() != kVersion) {
        error = "\"version\" must be 1";
        return false;
    }
    if (!j.contains("rooms") || !j["rooms"].is_array()) {
        error = "\"rooms\" must be a list";
        return false;
    }
    // Filled apart from this object, so a bad entry halfway through leaves the counts empty rather
    // than partly read.
    FallCounts read;
    for (const auto& e : j["rooms"]) {
        auto count = [&](const char* name, int& out) {
            if (!e.is_object() || !e.contains(name) || !e[name].is_number_integer())
                return false;
            const long long v = e[name].get<long long>();
            // The upper limit keeps the value within int, and even hard plus drops at the limit,
            // 2,000,000,000, still fits in 32 bits.
            if (v < 0 || v > 1000000000)
                return false;
            out = int(v);
            return true;
        };
        int room = 0, hard = 0, drops = 0;
        if (!count("room", room) || room >= kMaxRooms || !count("hard", hard) || !count("drops", drops)) {
            error = "each entry of \"rooms\" needs \"room\" (0 to 63), \"hard\" and \"drops\" (whole numbers "
                    "from 0)";
            return false;
        }
        // If a room is listed twice, the later entry replaces the earlier one.
        read.rooms[size_t(room)].hard = hard;
        read.rooms[size_t(room)].drops = drops;
    }
    *this = read;
    return true;
}

bool readFallLedger(const std::filesystem::path& folder, FallCounts& out, std::string& error)
{
    out = FallCounts{};
    if (folder.empty())
        return true;
    eng::KeptFile file(folder / FallCounts::kFileName, "fall ledger");
    std::string why;
    auto decode = [&](const std::string& text, std::string& reason) { return out.fromJson(text, reason); };
    switch (readSideFile(file, kMaxLedgerBytes, decode, why)) {
    case SideFileState::Missing:
    case SideFileState::Good:
        return true;
    case SideFileState::Unreadable:
        error = file.path().string() + ": cannot read the fall ledger (" + why + "), left it untouched";
        return false;
    case SideFileState::Damaged:
        error = file.path().string() + ": damaged fall ledger (" + why + "), ignored";
        return false;
    }
    return false;
}

void FallLedger::describe(eng::TypeBuilder<FallLedger>& t)
{
    t.field("levelManager", &FallLedger::levelManager).field("heroProbe", &FallLedger::heroProbe);
    t.readOnly<int>("flightRoom", [](const FallLedger& c) { return c.flightRoom_; });
    t.readOnly<int>("falls", [](const FallLedger& c) {
        int n = 0;
        for (const RoomFalls& r : c.counts_.rooms)
            n += r.total();
        return n;
    });
}

void FallLedger::onStart()
{
    if (!levelManager)
        levelManager = scene().findObjectOfType<LevelManager>();
    if (!heroProbe)
        if (eng::Object* hero = scene().findWithTag("Player"))
            heroProbe = hero->getComponent<Collision>();
    lastFail_ = get(prefs(), keys::Fail);
    if (!prefs().folder().empty())
        file_ = eng::KeptFile(prefs().folder() / FallCounts::kFileName, "fall ledger", prefs().files());
    // While the progress cannot be read the store may look like a new run: the ledger is kept, not
    // cleared.
    if (prefs().isLoaded() && isNewRun(prefs())) {
        counts_ = FallCounts{};
        pending_ = true;
        save();
    } else {
        readFile(false);
    }
}

// Reads the file into the counts; `onTop` adds what this session counted to what the file holds (a file
// that could not be read at the start and can now).
void FallLedger::readFile(bool onTop)
{
    if (!file_.isSet())
        return;
    FallCounts disk;
    std::string why;
    auto decode = [&](const std::string& text, std::string& reason) { return disk.fromJson(text, reason); };
    const SideFileState state = readSideFile(file_, kMaxLedgerBytes, decode, why);
    if (state == SideFileState::Unreadable) {
        if (!unreadable_)
            eng::Log::warning(file_.path().string() + ": cannot read the fall ledger (" + why +
                              "); left it untouched, counting in memory and trying again");
        unreadable_ = true;
        return;
    }
    if (unreadable_)
        eng::Log::info(file_.path().string() + ": the fall ledger can be read again");
    unreadable_ = false;
    if (state == SideFileState::Damaged) {
        eng::Log::warning(file_.keepAside(why));
        pending_ = true; // the counts of this session replace it
        return;
    }
    if (state == SideFileState::Good) {
        if (onTop)
            for (size_t i = 0; i < disk.rooms.size(); ++i) {
                disk.rooms[i].hard += counts_.rooms[i].hard;
                disk.rooms[i].drops += counts_.rooms[i].drops;
            }
        counts_ = disk;
    }
}

void FallLedger::update()
{
    const LevelManager* m = levelManager.get();
    const int room = m ? activeRoom(*m) : -1;
    const Collision* probe = heroProbe.get();
    const bool grounded = probe && probe->onGround;
    // The flight's room is where the hero last stood: set as it leaves the ground, so that a landing
    // seen a frame late (the hero's own frame may run after this one) still goes to it.
    if (grounded && room >= 0)
        groundRoom_ = room;
    if (!grounded && wasGrounded_) {
        flightRoom_ = groundRoom_;
        droppedThisFlight_ = false;
    }
    wasGrounded_ = grounded;
    const int charged = flightRoom_ >= 0 ? flightRoom_ : room;
    bool changed = false;
    const int fail = get(prefs(), keys::Fail);
    // The run resets set "Fail" back to 0; only a rise is a landing.
    if (fail > lastFail_ && charged >= 0 && charged < FallCounts::kMaxRooms) {
        counts_.rooms[size_t(charged)].hard += fail - lastFail_;
        changed = true;
    }
    lastFail_ = fail;
    if (!grounded && room >= 0 && flightRoom_ >= 0 && room < flightRoom_ && !droppedThisFlight_ &&
        flightRoom_ < FallCounts::kMaxRooms) {
        counts_.rooms[size_t(flightRoom_)].drops += 1;
        droppedThisFlight_ = true;
        changed = true;
    }
    if (changed) {
        pending_ = true;
        save();
    }
}

void FallLedger::onAppPause(bool)
{
    save();
}

void FallLedger::onDestroy()
{
    save();
}

// Writes the counts when they changed. Not while the progress cannot be read (nothing derived from it
// is rewritten then) nor while the ledger's own file cannot be: the counts wait in memory.
void FallLedger::save()
{
    if (!pending_ || !file_.isSet() || !prefs().isLoaded())
        return;
    if (unreadable_)
        readFile(true);
    if (unreadable_)
        return;
    if (file_.replace(counts_.toJson()))
        pending_ = false;
}

} // namespace game
