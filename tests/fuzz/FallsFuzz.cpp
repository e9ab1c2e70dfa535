// The fall ledger (falls.json): any text is a ledger or its one-line reason, and a ledger that reads
// writes back to text that reads as the same counts.
#include "game/run/FallLedger.h"

#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    game::FallCounts counts;
    std::string why;
    if (!counts.fromJson(text, why)) {
        if (why.empty() || why.find('\n') != std::string::npos || !counts.empty())
            std::abort();
        return 0;
    }
    game::FallCounts back;
    if (!back.fromJson(counts.toJson(), why))
        std::abort();
    for (size_t i = 0; i < counts.rooms.size(); ++i)
        if (back.rooms[i].hard != counts.rooms[i].hard || back.rooms[i].drops != counts.rooms[i].drops)
            std::abort();
    (void)counts.costliest(3);
    return 0;
}
