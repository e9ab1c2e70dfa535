#include "game/world/ProgressKeys.h"

namespace game::keys {
namespace {

struct SplitTable {
    std::array<std::string, kSplitRooms> split, best;
    SplitTable()
    {
        for (int i = 0; i < kSplitRooms; ++i) {
            split[size_t(i)] = "Split_" + std::to_string(i);
            best[size_t(i)] = "BestSplit_" + std::to_string(i);
        }
    }
};

const SplitTable& table()
{
    static const SplitTable t;
    return t;
}

} // namespace

std::string_view split(int room)
{
    return room >= 0 && room < kSplitRooms ? std::string_view(table().split[size_t(room)])
                                           : std::string_view();
}

std::string_view bestSplit(int room)
{
    return room >= 0 && room < kSplitRooms ? std::string_view(table().best[size_t(room)])
                                           : std::string_view();
}

std::string slimeDead(int num)
{
    return "SlimeDead" + std::to_string(num);
}

} // namespace game::keys
