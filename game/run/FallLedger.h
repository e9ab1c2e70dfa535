#pragma once
// The fall ledger: per room, the hard landings and the falls back into a lower room of the run in
// progress, kept in "falls.json" beside the progress (docs/falls.md describes the file). Both are
// charged to the room the flight began in (where the hero last stood on the ground), since that is
// the room that cost the fall. A hard landing is seen as a rise of the "Fail" key, which the hero's
// hurt landing adds 1 to; a drop is counted once per flight, when the hero first enters a room below
// the one it took off in. A new run (clock 0:00 when the world loads) starts an empty ledger. A
// damaged file is reported, kept aside as "falls.json.damaged-<n>" and the ledger starts empty; one
// that cannot be read is left untouched and tried again at the next save, the counts waiting in
// memory (as they do while the progress itself cannot be read).
#include "engine/core/Describe.h"
#include "engine/platform/KeptFile.h"

#include <array>
#include <filesystem>
#include <string>
#include <vector>

namespace game {

class LevelManager;
class Collision;

struct RoomFalls {
    int room = 0;
    int hard = 0;  // hard landings
    int drops = 0; // falls back into a lower room
    int total() const { return hard + drops; }
};

// The ledger's counts and its file.
struct FallCounts {
    static constexpr int kVersion = 1;
    static constexpr const char* kFileName = "falls.json";
    static constexpr int kMaxRooms = 64;

    std::array<RoomFalls, kMaxRooms> rooms{};

    FallCounts();
    // The `n` rooms with the most falls (hard landings and drops together), most first, the lower
    // room first on a tie; rooms without falls are left out.
    std::vector<RoomFalls> costliest(size_t n) const;
    bool empty() const;

    std::string toJson() const;
    // False with one line for text that is not a ledger.
    bool fromJson(const std::string& text, std::string& error);
};

// Reads the ledger beside the progress in `folder` and leaves it as it is (the menu's look); a missing
// file is an empty ledger. An unreadable or damaged one is said in `error` (false).
bool readFallLedger(const std::filesystem::path& folder, FallCounts& out, std::string& error);

class FallLedger : public eng::Component {
    EMBER_COMPONENT(FallLedger)
public:
    eng::Ref<LevelManager> levelManager; // empty: the first in the scene
    eng::Ref<Collision> heroProbe;       // empty: the one on the object tagged "Player"

    void onStart() override;
    void update() override;
    void onAppPause(bool paused) override;
    void onDestroy() override;

    const FallCounts& counts() const { return counts_; }

    static void describe(eng::TypeBuilder<FallLedger>& t);

private:
    void readFile(bool onTop);
    void save();

    FallCounts counts_;
    eng::KeptFile file_;
    bool pending_ = false;    // counts not on disk yet
    bool unreadable_ = false; // the file exists but could not be read: left alone, tried again
    int lastFail_ = 0;
    int groundRoom_ = -1; // the room the hero last stood in
    int flightRoom_ = -1; // the room the last flight began in
    bool wasGrounded_ = false;
    bool droppedThisFlight_ = false;
};

} // namespace game
