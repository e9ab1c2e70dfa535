#pragma once
// The player's persistent progress: integers and floats by string key, and delete-everything.
//
// Every write is visible to every later read at once; the disk copy follows at flush(), which the
// engine calls at the end of each frame with changes, on app pause and on quit. Reads never allocate.
// All calls belong to the main thread.
//
// On disk the store is `progress.json` in its folder (pretty JSON, "version": 1, ints and floats in
// separate objects) plus `progress.json.bak`, the previous good file. A persist writes a temporary
// file, syncs it, refreshes the backup and renames the temporary file over the main one, so that at
// every instant at least one of the two is complete and the main one is never older than the backup.
// A damaged file (one that was read and does not parse) is reported in one warning line and kept
// aside as `progress.json.damaged-<n>` (the newest few). A file that exists but cannot be read (no
// permission, an I/O error, not a regular file, absurdly large) is not damage: it stays untouched,
// the store works in memory and keeps trying to read it; a readable backup is played from meanwhile (in
// memory: the main file is newer and is never written over while it cannot be read).
#include "engine/platform/ProgressStoreFiles.h"

#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <string_view>

namespace eng {

class ProgressStore {
public:
    static constexpr std::string_view kFileName = "progress.json";
    static constexpr int kVersion = 1;

    ProgressStore() = default;
    // Persists pending changes (best effort) when the store is open.
    ~ProgressStore();
    ProgressStore(const ProgressStore&) = delete;
    ProgressStore& operator=(const ProgressStore&) = delete;

    // Binds the store to `folder` (created if needed) and loads its progress, replacing whatever the
    // store held (pending changes of a previous folder are flushed there first). A missing file is an empty
    // store. A damaged file is kept aside and the backup used. Returns false when the folder cannot be made
    // or its files cannot be read: the store then works in memory and flush() keeps trying the folder; once
    // it can, it reads what the folder holds and keeps this session's writes (and a delete-everything) on
    // top.
    // `fileName` and `noun` let another file of the same kind (the settings) use the same care:
    // open(folder, "settings.json", "settings").
    bool open(const std::filesystem::path& folder, std::string_view fileName = kFileName,
              std::string_view noun = "progress");
    bool isOpen() const { return !folder_.empty(); }
    // True once the folder's own file has been read (or found missing, or damaged and replaced by the
    // backup). False while it exists but cannot be read: whatever is derived from the progress (files
    // beside it) must then not be cleared or rewritten, since the store may look like a new game.
    bool isLoaded() const { return loaded_; }
    // The unreadable main file's backup is what the store holds meanwhile.
    bool isPlayingFromBackup() const { return fromBackup_; }
    const std::filesystem::path& folder() const { return folder_; }

    // Persists if anything changed since the last successful persist. Returns false when the persist
    // failed (one warning until a persist succeeds again; the changes stay pending). A store that was
    // never opened has nothing to persist and returns true.
    bool flush();
    // True when an open store holds changes that are not on disk yet.
    bool isDirty() const { return dirty_ && isOpen(); }

    // An absent key, or a key last written as the other kind, reads 0.
    int getInt(std::string_view key) const;
    float getFloat(std::string_view key) const;
    // A write replaces the key's value and kind. Writing the value a key already holds changes nothing.
    // A NaN or infinite float is refused (one warning), the key keeps its value.
    void setInt(std::string_view key, int value);
    void setFloat(std::string_view key, float value);
    bool hasKey(std::string_view key) const;
    void deleteAll();

    // Every key and value as they stand, to put back later (an action that must leave the progress
    // as it was when it fails half-way).
    class Snapshot {
        friend class ProgressStore;
        std::map<std::string, std::pair<bool, double>, std::less<>> values_; // key: (is float, value)
    };
    Snapshot snapshot() const;
    // Makes the store hold exactly what the snapshot held (through ordinary writes).
    void restore(const Snapshot& snapshot);

    // Hears every write as it is made (key and value as text; "*" for delete everything), for tools
    // and tests that check which keys a bundle of writes touches and in what order.
    // The system calls behind every read and write of the folder (tests inject failures here). Set
    // before open().
    void setFiles(ProgressStoreFiles& files) { files_ = &files; }
    ProgressStoreFiles& files() const { return *files_; }

    using WriteObserver = std::function<void(std::string_view key, std::string_view value)>;
    void setWriteObserver(WriteObserver observer) { observer_ = std::move(observer); }

private:
    WriteObserver observer_;
    struct Value {
        bool isFloat = false;
        int i = 0;
        float f = 0.0f;
    };
    using Map = std::map<std::string, Value, std::less<>>;

    static bool parseText(const std::string& text, Map& out, std::string& reason);
    void setValue(std::string_view key, const Value& value);
    bool ensureFolder(std::string& why);
    bool loadInto(Map& out);
    bool persist();
    void reportPersistFailure(std::string_view what);

    Map values_;
    std::set<std::string, std::less<>> writtenBeforeLoad_; // keys written while playing from the backup
    std::filesystem::path folder_;
    std::string noun_ = "progress"; // what the messages call the file's content
    std::filesystem::path mainPath_, tmpPath_, bakPath_, bakTmpPath_;
    std::string text_;         // serialisation buffer, reused
    std::string previousText_; // what the main file holds when mainIsGood_
    bool dirty_ = false;
    bool loaded_ = false;            // the folder's files have been read
    bool mainIsGood_ = false;        // the main file on disk is one we loaded intact or wrote
    bool damagedMainLeft_ = false;   // a damaged main file could not be moved aside yet
    bool damagedBakLeft_ = false;    // the same for the backup
    bool clearedBeforeLoad_ = false; // deleteAll() ran before the folder could be read
    bool fromBackup_ = false;        // the main file cannot be read: the values came from the backup
    bool persistFailing_ = false;    // a failure was reported and no persist has succeeded since
    bool backupGivenUp_ = false;     // a full disk cost the backup (said once)
    bool warnedNonFinite_ = false;   // a NaN or infinite write was refused (said once)
    ProgressStoreFiles* files_ = &ProgressStoreFiles::system();
};

} // namespace eng
