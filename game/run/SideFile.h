#pragma once
// What reading one of the files kept beside the progress (the ghosts, the fall ledger) found. Same
// rules as the progress: a file that cannot be read is not damaged (it is left untouched and tried
// again later); a damaged one is kept aside as "<file>.damaged-<n>", the newest five.
#include "engine/platform/KeptFile.h"

#include <string>

namespace game {

enum class SideFileState { Missing, Good, Damaged, Unreadable };

// Reads `file` and decodes its text with `decode(text, why)`; `why` says what was wrong otherwise.
template <class Decode>
SideFileState readSideFile(const eng::KeptFile& file, std::size_t maxBytes, Decode&& decode, std::string& why)
{
    std::string text;
    switch (file.read(maxBytes, text, why)) {
    case eng::ReadResult::Missing:
        return SideFileState::Missing;
    case eng::ReadResult::Unreadable:
        return SideFileState::Unreadable;
    case eng::ReadResult::Read:
        break;
    }
    return decode(text, why) ? SideFileState::Good : SideFileState::Damaged;
}

} // namespace game
