#pragma once
// The one way the game reads and writes a file it keeps beside the progress (the progress and the
// settings, the ghosts, the fall ledger), so that every such file gets the same care:
//
// - a write goes to "<file>.tmp", created with O_EXCL | O_NOFOLLOW and mode 0600 (a planted link or
//   a stale temporary file is removed first, never written through), is synced, renamed over the
//   file, and the folder is synced: at every instant the file on disk is the old one or the new one;
// - a read distinguishes a missing file, a file read whole, and one that exists but cannot be read
//   (no permission, an I/O error, not a regular file, absurdly large): the last is not damage and is
//   left untouched;
// - a damaged file (read, but not what it should be) is kept aside as "<file>.damaged-<n>", the
//   newest five.
// All calls go through `ProgressStoreFiles`, so tests can make any step fail.
#include "engine/platform/ProgressStoreFiles.h"

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

namespace eng {

enum class ReadResult { Missing, Read, Unreadable };

// Reads a regular file of at most `maxBytes`; `why` says what went wrong for Missing and Unreadable.
// Opened without blocking, so that a FIFO in its place cannot hang the game.
ReadResult readKeptFile(ProgressStoreFiles& files, const std::filesystem::path& path, std::size_t maxBytes,
                        std::string& text, std::string& why);
// Makes `path` a new 0600 file holding `data`, synced to the disk. Whatever was at `path` (a stale
// temporary file, a link) is removed first. On failure the file is removed and `error` set.
bool writeSyncedFile(ProgressStoreFiles& files, const std::filesystem::path& path, std::string_view data,
                     int& error);
bool syncFolder(ProgressStoreFiles& files, const std::filesystem::path& folder, int& error);
// Renames a damaged file to "<file>.damaged-<n>" (n one past the highest) and removes all but the
// newest five such copies; `aside` is the new name. False with `error` when the rename fails.
bool keepDamagedAside(ProgressStoreFiles& files, const std::filesystem::path& file,
                      std::filesystem::path& aside, int& error);
std::string errorText(int error);

// The writer of one kept file: replace() writes the whole file the careful way above. A failure is
// said once per failure state (the step and the error), a success after failures once more; the
// caller keeps its data and calls again later.
class KeptFile {
public:
    KeptFile() = default;
    // `noun` names the content in messages ("fall ledger").
    KeptFile(std::filesystem::path file, std::string noun,
             ProgressStoreFiles& files = ProgressStoreFiles::system());

    const std::filesystem::path& path() const { return file_; }
    bool isSet() const { return !file_.empty(); }
    ProgressStoreFiles& files() const { return *files_; }

    bool replace(std::string_view data);
    ReadResult read(std::size_t maxBytes, std::string& text, std::string& why) const;
    // Keeps the damaged file aside; the line to log (what it is, where it went).
    std::string keepAside(std::string_view reason);

private:
    void reportFailure(std::string_view step, int error);

    std::filesystem::path file_, tmp_;
    std::string noun_;
    ProgressStoreFiles* files_ = &ProgressStoreFiles::system();
    bool failing_ = false;
    bool staleChecked_ = false;
    std::string failure_; // the failure state last said
};

} // namespace eng
