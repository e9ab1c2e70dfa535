#include "engine/platform/ProgressStore.h"

#include <cstdio>

#include "engine/core/Log.h"
#include "engine/platform/KeptFile.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <system_error>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace eng {
namespace {

namespace fs = std::filesystem;

std::uint32_t bitsOf(float f)
{
    std::uint32_t b;
    std::memcpy(&b, &f, sizeof b);
    return b;
}

// A JSON number as a float, rounding to nearest; false when it is beyond the float range.
bool toFloat(double d, float& out)
{
    constexpr double kMax = std::numeric_limits<float>::max();
    constexpr double kOverflow = 0x1.ffffffp127; // halfway between the largest float and the next power
    if (!std::isfinite(d) || std::fabs(d) >= kOverflow)
        return false;
    out = std::fabs(d) > kMax ? float(std::copysign(kMax, d)) : float(d);
    return true;
}

// --- Writing ---------------------------------------------------------------------------------------

// Length of the well-formed UTF-8 sequence starting at s[i], or 0 when it is not one.
std::size_t utf8Length(std::string_view s, std::size_t i)
{
    auto at = [&](std::size_t k) { return i + k < s.size() ? (unsigned char)s[i + k] : 0u; };
    auto cont = [&](std::size_t k, unsigned lo = 0x80, unsigned hi = 0xBF) {
        unsigned c = at(k);
        return c >= lo && c <= hi;
    };
    unsigned c = at(0);
    if (c >= 0xC2 && c <= 0xDF)
        return cont(1) ? 2 : 0;
    if (c >= 0xE0 && c <= 0xEF) {
        unsigned lo = c == 0xE0 ? 0xA0 : 0x80, hi = c == 0xED ? 0x9F : 0xBF;
        return cont(1, lo, hi) && cont(2) ? 3 : 0;
    }
    if (c >= 0xF0 && c <= 0xF4) {
        unsigned lo = c == 0xF0 ? 0x90 : 0x80, hi = c == 0xF4 ? 0x8F : 0xBF;
        return cont(1, lo, hi) && cont(2) && cont(3) ? 4 : 0;
    }
    return 0;
}

void appendEscapedByte(std::string& out, unsigned char c)
{
    static constexpr char kHex[] = "0123456789abcdef";
    out += "\\u00";
    out += kHex[c >> 4];
    out += kHex[c & 15];
}

// Known limit: a byte that is not part of valid UTF-8 is written as the code point of the same number,
// so such a key reads back under a different name; the file itself always stays valid JSON.
void appendString(std::string& out, std::string_view s)
{
    out += '"';
    for (std::size_t i = 0; i < s.size();) {
        auto c = (unsigned char)s[i];
        if (c == '"' || c == '\\') {
            out += '\\';
            out += char(c);
            ++i;
        } else if (c < 0x20) {
            appendEscapedByte(out, c);
            ++i;
        } else if (c < 0x80) {
            out += char(c);
            ++i;
        } else if (std::size_t n = utf8Length(s, i)) {
            out.append(s.substr(i, n));
            i += n;
        } else {
            appendEscapedByte(out, c);
            ++i;
        }
    }
    out += '"';
}

// The shortest text that reads back as the same float. JSON has no NaN or infinity, so those are
// written as the strings "nan", "inf" and "-inf", which the reader accepts.
void appendFloat(std::string& out, float f)
{
    if (std::isnan(f)) {
        out += "\"nan\"";
        return;
    }
    if (std::isinf(f)) {
        out += f > 0 ? "\"inf\"" : "\"-inf\"";
        return;
    }
    char buf[64];
    char* end = std::to_chars(buf, buf + sizeof buf, f).ptr;
    // The reader parses a double and rounds it to float; that double rounding could in principle move
    // a shortest float text to the neighbouring float, so check and fall back to the exact double form.
    double d = 0;
    float back = 0;
    std::from_chars(buf, end, d);
    if (!toFloat(d, back) || bitsOf(back) != bitsOf(f))
        end = std::to_chars(buf, buf + sizeof buf, double(f)).ptr;
    out.append(buf, end);
    if (std::string_view(buf, std::size_t(end - buf)).find_first_of(".e") == std::string_view::npos)
        out += ".0"; // keeps "-0.0" negative and marks the value as a float for a human reader
}

template <class Map> void appendSection(std::string& out, const char* name, const Map& values, bool floats)
{
    out += "  \"";
    out += name;
    out += "\": {";
    bool first = true;
    for (const auto& [key, value] : values) {
        if (value.isFloat != floats)
            continue;
        out += first ? "\n    " : ",\n    ";
        first = false;
        appendString(out, key);
        out += ": ";
        if (floats) {
            appendFloat(out, value.f);
        } else {
            char buf[16];
            out.append(buf, std::to_chars(buf, buf + sizeof buf, value.i).ptr);
        }
    }
    out += first ? "}" : "\n  }";
}

// No real progress file comes near this; anything larger is not one of ours (or not a file at all).
constexpr std::size_t kMaxFileBytes = 4 << 20;

// --- Parsing ---------------------------------------------------------------------------------------

std::string shortDump(const nlohmann::json& v)
{
    std::string s = v.dump();
    return s.size() > 40 ? s.substr(0, 37) + "..." : s;
}

} // namespace

// Fills `out` from the text of a progress file; on bad content returns false with the reason.
bool ProgressStore::parseText(const std::string& text, Map& out, std::string& reason)
{
    using nlohmann::json;
    if (text.empty()) {
        reason = "the file is empty";
        return false;
    }
    json doc;
    try {
        doc = json::parse(text);
    } catch (const json::exception& e) {
        std::string what = e.what();
        std::size_t cut = what.find("] ");
        reason = "not valid JSON: " + (cut == std::string::npos ? what : what.substr(cut + 2));
        return false;
    }
    if (!doc.is_object()) {
        reason = "expected a JSON object at the top";
        return false;
    }
    auto version = doc.find("version");
    if (version == doc.end()) {
        reason = "no \"version\"";
        return false;
    }
    if (!version->is_number_integer() || version->get<std::int64_t>() != kVersion) {
        reason = "unsupported \"version\" " + shortDump(*version) + ", expected " + std::to_string(kVersion);
        return false;
    }
    Map values;
    auto ints = doc.find("ints");
    if (ints != doc.end()) {
        if (!ints->is_object()) {
            reason = "\"ints\" is not an object";
            return false;
        }
        for (const auto& [key, v] : ints->items()) {
            bool fits = v.is_number_integer() &&
                        (v.is_number_unsigned()
                             ? v.get<std::uint64_t>() <= std::uint64_t(INT32_MAX)
                             : v.get<std::int64_t>() >= INT32_MIN && v.get<std::int64_t>() <= INT32_MAX);
            if (!fits) {
                reason = "\"ints\" entry \"" + key + "\" is " + shortDump(v) + ", expected a 32-bit integer";
                return false;
            }
            values[key] = Value{false, int(v.get<std::int64_t>()), 0.0f};
        }
    }
    auto floats = doc.find("floats");
    if (floats != doc.end()) {
        if (!floats->is_object()) {
            reason = "\"floats\" is not an object";
            return false;
        }
        for (const auto& [key, v] : floats->items()) {
            float f = 0.0f;
            bool ok = v.is_number() && toFloat(v.get<double>(), f);
            if (!ok && v.is_string()) {
                const std::string& s = v.get_ref<const std::string&>();
                ok = s == "nan" || s == "inf" || s == "-inf";
                f = s == "nan"
                        ? std::numeric_limits<float>::quiet_NaN()
                        : std::copysign(std::numeric_limits<float>::infinity(), s == "-inf" ? -1.0f : 1.0f);
            }
            if (!ok) {
                reason = "\"floats\" entry \"" + key + "\" is " + shortDump(v) + ", expected a float";
                return false;
            }
            if (values.count(key) != 0) {
                reason = "key \"" + key + "\" is both in \"ints\" and in \"floats\"";
                return false;
            }
            values[key] = Value{true, 0, f};
        }
    }
    out = std::move(values);
    return true;
}

// --- The store -------------------------------------------------------------------------------------

ProgressStore::~ProgressStore()
{
    if (isDirty())
        flush();
}

bool ProgressStore::open(const std::filesystem::path& folder, std::string_view fileName,
                         std::string_view noun)
{
    if (isDirty())
        flush();
    folder_ = folder;
    noun_ = noun;
    mainPath_ = folder / fileName;
    tmpPath_ = mainPath_;
    tmpPath_ += ".tmp";
    bakPath_ = mainPath_;
    bakPath_ += ".bak";
    bakTmpPath_ = bakPath_;
    bakTmpPath_ += ".tmp";
    values_.clear();
    writtenBeforeLoad_.clear();
    fromBackup_ = false;
    previousText_.clear();
    dirty_ = loaded_ = mainIsGood_ = damagedMainLeft_ = damagedBakLeft_ = clearedBeforeLoad_ = false;
    persistFailing_ = backupGivenUp_ = false;

    std::string why;
    if (!ensureFolder(why)) {
        Log::warning("cannot use the " + noun_ + " folder " + folder_.string() + " (" + why + "); " + noun_ +
                     " is kept in memory until it can be saved");
        persistFailing_ = true;
        return false;
    }
    // Left by a save that was cut short; the main file and the backup are whole without them.
    files_->unlink(tmpPath_.c_str());
    files_->unlink(bakTmpPath_.c_str());
    if (!loadInto(values_)) {
        persistFailing_ = true; // said once in loadInto; flush() keeps trying to read
        return false;
    }
    loaded_ = true;
    return true;
}

// Creates the missing folders one level at a time, each for the owner only (whatever the umask).
bool ProgressStore::ensureFolder(std::string& why)
{
    std::error_code ec;
    if (fs::is_directory(folder_, ec))
        return true;
    fs::path made;
    for (const fs::path& part : folder_) {
        made /= part;
        if (fs::is_directory(made, ec))
            continue;
        if (files_->mkdir(made.c_str(), 0700) == 0)
            ::chmod(made.c_str(), 0700); // only a folder made here; the mode is exact whatever the umask
        else if (errno != EEXIST) {
            why = errorText(errno);
            return false;
        }
    }
    if (fs::is_directory(folder_, ec))
        return true;
    why = ec ? ec.message() : "not a folder";
    return false;
}

// Reads the main file, falling back to the backup; damaged files are reported and kept aside. A file
// that exists but cannot be read is not damage: it is left untouched and the call returns false.
bool ProgressStore::loadInto(Map& out)
{
    bool quiet = persistFailing_; // a retry after a failure that was already said
    std::string mainName = mainPath_.string(), bakName = bakPath_.string();
    std::string text, reason;
    int error = 0;
    ReadResult main = readKeptFile(*files_, mainPath_, kMaxFileBytes, text, reason);
    if (main == ReadResult::Unreadable) {
        if (quiet)
            return false;
        // Played from a readable backup meanwhile, in memory: the main file is newer and stays as it is.
        std::string bakText, bakReason;
        Map backup;
        if (readKeptFile(*files_, bakPath_, kMaxFileBytes, bakText, bakReason) == ReadResult::Read &&
            parseText(bakText, backup, bakReason)) {
            out = std::move(backup);
            fromBackup_ = true;
            Log::warning("cannot read the " + noun_ + " file " + mainName + " (" + reason +
                         "); left it untouched, playing from the backup " + bakPath_.filename().string() +
                         " in memory and trying again");
        } else {
            Log::warning("cannot read the " + noun_ + " file " + mainName + " (" + reason +
                         "); left it untouched, keeping " + noun_ + " in memory and trying again");
        }
        return false;
    }
    if (main == ReadResult::Read && parseText(text, out, reason)) {
        previousText_ = std::move(text);
        mainIsGood_ = true;
        return true;
    }
    std::string prefix;
    if (main == ReadResult::Read) {
        fs::path aside;
        prefix = noun_ + " file " + mainName + " is damaged (" + reason + "); ";
        if (keepDamagedAside(*files_, mainPath_, aside, error)) {
            prefix += "kept it as " + aside.filename().string() + "; ";
        } else {
            prefix += "could not move it aside (" + errorText(error) + "), left it in place; ";
            damagedMainLeft_ = true;
        }
    } else {
        prefix = noun_ + " file " + mainName + " is missing; ";
    }

    ReadResult bak = readKeptFile(*files_, bakPath_, kMaxFileBytes, text, reason);
    if (bak == ReadResult::Unreadable) {
        if (!quiet)
            Log::warning(prefix + "cannot read the backup " + bakName + " (" + reason +
                         "); left it untouched, keeping " + noun_ + " in memory and trying again");
        return false;
    }
    if (bak == ReadResult::Read && parseText(text, out, reason)) {
        Log::warning(prefix + "restored " + noun_ + " from the backup " + bakPath_.filename().string());
        dirty_ = true; // rewrite the main file at the next flush
        return true;
    }
    if (bak == ReadResult::Missing) {
        if (main != ReadResult::Missing)
            Log::warning(prefix + "there is no backup; starting with empty " + noun_);
        return true;
    }
    if (main != ReadResult::Missing)
        Log::warning(prefix + "trying the backup");
    fs::path aside;
    std::string line = "backup " + noun_ + " file " + bakName + " is damaged (" + reason + "); ";
    if (keepDamagedAside(*files_, bakPath_, aside, error)) {
        line += "kept it as " + aside.filename().string() + "; ";
    } else {
        line += "could not move it aside (" + errorText(error) + "), left it in place; ";
        damagedBakLeft_ = true;
    }
    Log::warning(line + "starting with empty " + noun_);
    return true;
}

bool ProgressStore::flush()
{
    if (!isOpen())
        return true;
    if (!loaded_) {
        // The folder or its files were unusable at open: read what it holds now, keeping this
        // session's writes on top.
        std::string why;
        if (!ensureFolder(why)) {
            reportPersistFailure("cannot use the folder (" + why + ")");
            return false;
        }
        Map disk;
        if (!loadInto(disk)) {
            persistFailing_ = true;
            return false;
        }
        if (fromBackup_ && !clearedBeforeLoad_) {
            // What came from the backup gives way to the main file; this session's writes stay on top.
            for (const std::string& key : writtenBeforeLoad_)
                if (auto it = values_.find(key); it != values_.end())
                    disk[key] = it->second;
            values_.swap(disk);
        } else if (!clearedBeforeLoad_) {
            values_.merge(disk); // keys already in memory stay as they are
        }
        writtenBeforeLoad_.clear();
        fromBackup_ = false;
        loaded_ = true;
        dirty_ = true;
    }
    if (!dirty_)
        return true;
    if (!persist())
        return false;
    if (persistFailing_) {
        Log::info(noun_ + " is saved to " + folder_.string() + " again");
        persistFailing_ = false;
    }
    return true;
}

bool ProgressStore::persist()
{
    int error = 0;
    fs::path aside;
    if (damagedMainLeft_) {
        if (!keepDamagedAside(*files_, mainPath_, aside, error)) {
            reportPersistFailure("cannot move the damaged " + mainPath_.filename().string() +
                                 " aside: " + errorText(error));
            return false;
        }
        damagedMainLeft_ = false;
    }
    if (damagedBakLeft_) {
        if (!keepDamagedAside(*files_, bakPath_, aside, error)) {
            reportPersistFailure("cannot move the damaged " + bakPath_.filename().string() +
                                 " aside: " + errorText(error));
            return false;
        }
        damagedBakLeft_ = false;
    }

    text_.clear();
    text_ += "{\n  \"version\": ";
    char buf[16];
    text_.append(buf, std::to_chars(buf, buf + sizeof buf, kVersion).ptr);
    text_ += ",\n";
    appendSection(text_, "ints", values_, false);
    text_ += ",\n";
    appendSection(text_, "floats", values_, true);
    text_ += "\n}\n";

    bool written = writeSyncedFile(*files_, tmpPath_, text_, error);
    if (!written && error == ENOENT) {
        std::string why;
        written = ensureFolder(why) && writeSyncedFile(*files_, tmpPath_, text_, error);
    }
    // Short of space: the backup goes before the save does. The main file is whole and becomes the
    // backup again below, so this only gives up the copy before it.
    if (!written && (error == ENOSPC || error == EDQUOT) && mainIsGood_) {
        files_->unlink(tmpPath_.c_str());
        if (files_->unlink(bakPath_.c_str()) == 0) {
            if (!backupGivenUp_)
                Log::warning("the disk is nearly full: dropped the older " + noun_ + " backup to save " +
                             noun_);
            backupGivenUp_ = true;
            written = writeSyncedFile(*files_, tmpPath_, text_, error);
        }
    }
    if (!written) {
        files_->unlink(tmpPath_.c_str());
        reportPersistFailure("cannot write " + tmpPath_.filename().string() + ": " + errorText(error));
        return false;
    }

    // The file about to be replaced becomes the backup. A hard link swaps it in without copying; the
    // copy is for file systems without links. Should both fail, the old backup stays: older, but whole.
    if (mainIsGood_) {
        files_->unlink(bakTmpPath_.c_str());
        bool linked = files_->link(mainPath_.c_str(), bakTmpPath_.c_str()) == 0;
        if (linked || (errno != ENOENT && writeSyncedFile(*files_, bakTmpPath_, previousText_, error)))
            files_->rename(bakTmpPath_.c_str(), bakPath_.c_str());
        else
            files_->unlink(bakTmpPath_.c_str());
    }

    if (files_->rename(tmpPath_.c_str(), mainPath_.c_str()) != 0) {
        error = errno;
        files_->unlink(tmpPath_.c_str());
        reportPersistFailure("cannot rename " + tmpPath_.filename().string() + ": " + errorText(error));
        return false;
    }
    mainIsGood_ = true;
    previousText_.swap(text_);
    if (!syncFolder(*files_, folder_, error)) {
        reportPersistFailure("cannot sync the folder: " + errorText(error)); // stays dirty: rewritten later
        return false;
    }
    dirty_ = false;
    return true;
}

void ProgressStore::reportPersistFailure(std::string_view what)
{
    if (persistFailing_)
        return;
    persistFailing_ = true;
    Log::warning("cannot save " + noun_ + " to " + folder_.string() + " (" + std::string(what) +
                 "); keeping it in memory and retrying");
}

// --- Values ----------------------------------------------------------------------------------------

int ProgressStore::getInt(std::string_view key) const
{
    auto it = values_.find(key);
    return it != values_.end() && !it->second.isFloat ? it->second.i : 0;
}

float ProgressStore::getFloat(std::string_view key) const
{
    auto it = values_.find(key);
    return it != values_.end() && it->second.isFloat ? it->second.f : 0.0f;
}

bool ProgressStore::hasKey(std::string_view key) const
{
    return values_.find(key) != values_.end();
}

void ProgressStore::setInt(std::string_view key, int value)
{
    if (observer_)
        observer_(key, std::to_string(value));
    setValue(key, Value{false, value, 0.0f});
}

void ProgressStore::setFloat(std::string_view key, float value)
{
    // JSON has no such numbers, and no stored float of the game means anything as one: the write is
    // refused so that the key keeps its last good value.
    if (!std::isfinite(value)) {
        if (!warnedNonFinite_)
            Log::warning(noun_ + " key \"" + std::string(key) + "\" was given " +
                         (std::isnan(value) ? "NaN" : "infinity") + "; kept its previous value");
        warnedNonFinite_ = true;
        return;
    }
    if (observer_) {
        char text[32];
        std::snprintf(text, sizeof text, "%g", double(value));
        observer_(key, text);
    }
    setValue(key, Value{true, 0, value});
}

void ProgressStore::setValue(std::string_view key, const Value& value)
{
    if (fromBackup_ && writtenBeforeLoad_.find(key) == writtenBeforeLoad_.end())
        writtenBeforeLoad_.emplace(key);
    auto it = values_.find(key);
    if (it == values_.end()) {
        values_.emplace(std::string(key), value);
        dirty_ = true;
        return;
    }
    Value& old = it->second;
    bool same =
        old.isFloat == value.isFloat && (value.isFloat ? bitsOf(old.f) == bitsOf(value.f) : old.i == value.i);
    if (!same) {
        old = value;
        dirty_ = true;
    }
}

void ProgressStore::deleteAll()
{
    if (observer_)
        observer_("*", "");
    if (!loaded_)
        clearedBeforeLoad_ = true;
    if (!values_.empty() || !loaded_) {
        values_.clear();
        dirty_ = true;
    }
}

ProgressStore::Snapshot ProgressStore::snapshot() const
{
    Snapshot snap;
    for (const auto& [key, v] : values_)
        snap.values_.emplace(key, std::make_pair(v.isFloat, v.isFloat ? double(v.f) : double(v.i)));
    return snap;
}

void ProgressStore::restore(const Snapshot& snapshot)
{
    deleteAll();
    for (const auto& [key, v] : snapshot.values_) {
        if (v.first)
            setFloat(key, float(v.second));
        else
            setInt(key, int(v.second));
    }
}

} // namespace eng
