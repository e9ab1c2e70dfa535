#include "engine/platform/KeptFile.h"

#include "engine/core/Log.h"

#include <algorithm>
#include <cerrno>
#include <system_error>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace eng {
namespace {

namespace fs = std::filesystem;

constexpr mode_t kFileMode = 0600;
// Damaged copies kept aside: the newest few, so that a file damaged at every start cannot fill the disk.
constexpr int kKeptDamaged = 5;

std::string sizeLimitText(std::size_t maxBytes)
{
    return maxBytes >= (1u << 20) ? "larger than " + std::to_string(maxBytes >> 20) + " MiB"
                                  : "larger than " + std::to_string(maxBytes) + " bytes";
}

// The numbers n of the "<name>.damaged-<n>" files next to `file`, in ascending order.
std::vector<long> damagedNumbers(const fs::path& file)
{
    std::vector<long> numbers;
    std::string prefix = file.filename().string() + ".damaged-";
    std::error_code ec;
    for (fs::directory_iterator it(file.parent_path(), ec), end; !ec && it != end; it.increment(ec)) {
        std::string name = it->path().filename().string();
        if (name.rfind(prefix, 0) != 0)
            continue;
        const std::string digits = name.substr(prefix.size());
        if (digits.empty() || digits.size() > 9 ||
            digits.find_first_not_of("0123456789") != std::string::npos)
            continue;
        numbers.push_back(std::stol(digits));
    }
    std::sort(numbers.begin(), numbers.end());
    return numbers;
}

} // namespace

std::string errorText(int error)
{
    return std::error_code(error, std::generic_category()).message();
}

ReadResult readKeptFile(ProgressStoreFiles& files, const fs::path& path, std::size_t maxBytes,
                        std::string& text, std::string& why)
{
    int fd = files.open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC, 0);
    if (fd < 0) {
        int error = errno;
        why = errorText(error);
        return error == ENOENT ? ReadResult::Missing : ReadResult::Unreadable;
    }
    struct stat st {};
    ReadResult result = ReadResult::Read;
    if (files.fstat(fd, &st) != 0) {
        why = errorText(errno);
        result = ReadResult::Unreadable;
    } else if (!S_ISREG(st.st_mode)) {
        why = "not a regular file";
        result = ReadResult::Unreadable;
    } else if (std::size_t(st.st_size) > maxBytes) {
        why = sizeLimitText(maxBytes);
        result = ReadResult::Unreadable;
    }
    text.clear();
    char buf[16384];
    while (result == ReadResult::Read) {
        ssize_t n = files.read(fd, buf, sizeof buf);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            why = errorText(errno);
            result = ReadResult::Unreadable;
        } else if (n == 0) {
            break;
        } else if (text.size() + std::size_t(n) > maxBytes) {
            why = sizeLimitText(maxBytes); // grew while read
            result = ReadResult::Unreadable;
        } else {
            text.append(buf, std::size_t(n));
        }
    }
    files.close(fd);
    return result;
}

bool writeSyncedFile(ProgressStoreFiles& files, const fs::path& path, std::string_view data, int& error)
{
    constexpr int kFlags = O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC;
    int fd = files.open(path.c_str(), kFlags, kFileMode);
    if (fd < 0 && errno == EEXIST) {
        // Left by a write that was cut short, or planted: removed (a link itself, never its target).
        files.unlink(path.c_str());
        fd = files.open(path.c_str(), kFlags, kFileMode);
    }
    if (fd < 0) {
        error = errno;
        return false;
    }
    bool ok = files.fchmod(fd, kFileMode) == 0; // exact whatever the umask
    for (std::size_t done = 0; ok && done < data.size();) {
        ssize_t n = files.write(fd, data.data() + done, data.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            ok = false;
        else
            done += std::size_t(n);
    }
    ok = ok && files.fsync(fd) == 0;
    if (!ok)
        error = errno;
    if (files.close(fd) != 0 && ok) {
        error = errno;
        ok = false;
    }
    if (!ok)
        files.unlink(path.c_str()); // no empty or partial temporary file is left behind
    return ok;
}

bool syncFolder(ProgressStoreFiles& files, const fs::path& folder, int& error)
{
    int fd = files.open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0);
    if (fd < 0) {
        error = errno;
        return false;
    }
    bool ok = files.fsync(fd) == 0;
    if (!ok)
        error = errno;
    files.close(fd);
    return ok;
}

bool keepDamagedAside(ProgressStoreFiles& files, const fs::path& file, fs::path& aside, int& error)
{
    std::vector<long> numbers = damagedNumbers(file);
    long next = numbers.empty() ? 1 : numbers.back() + 1;
    for (;; ++next) {
        fs::path candidate = file;
        candidate += ".damaged-" + std::to_string(next);
        struct stat st;
        if (::lstat(candidate.c_str(), &st) == 0)
            continue;
        if (files.rename(file.c_str(), candidate.c_str()) != 0) {
            error = errno;
            return false;
        }
        aside = candidate;
        break;
    }
    int fd = files.open(aside.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOFOLLOW, 0);
    if (fd >= 0) {
        files.fchmod(fd, kFileMode);
        files.close(fd);
    }
    numbers.push_back(next);
    for (std::size_t i = 0; i + kKeptDamaged < numbers.size(); ++i) {
        fs::path old = file;
        old += ".damaged-" + std::to_string(numbers[i]);
        files.unlink(old.c_str());
    }
    return true;
}

// --- One file's writer ------------------------------------------------------------------------------

KeptFile::KeptFile(fs::path file, std::string noun, ProgressStoreFiles& files)
    : file_(std::move(file)), noun_(std::move(noun)), files_(&files)
{
    tmp_ = file_;
    tmp_ += ".tmp";
}

bool KeptFile::replace(std::string_view data)
{
    if (file_.empty())
        return true;
    if (!staleChecked_) {
        files_->unlink(tmp_.c_str()); // left by a write that was cut short
        staleChecked_ = true;
    }
    int error = 0;
    if (!writeSyncedFile(*files_, tmp_, data, error)) {
        reportFailure("cannot write " + tmp_.filename().string(), error);
        return false;
    }
    if (files_->rename(tmp_.c_str(), file_.c_str()) != 0) {
        error = errno;
        files_->unlink(tmp_.c_str());
        reportFailure("cannot rename " + tmp_.filename().string(), error);
        return false;
    }
    if (!syncFolder(*files_, file_.parent_path(), error)) {
        reportFailure("cannot sync the folder", error);
        return false;
    }
    if (failing_)
        Log::info("the " + noun_ + " is saved to " + file_.string() + " again");
    failing_ = false;
    failure_.clear();
    return true;
}

void KeptFile::reportFailure(std::string_view step, int error)
{
    std::string state = std::string(step) + ": " + errorText(error);
    failing_ = true;
    if (state == failure_)
        return;
    failure_ = state;
    Log::warning("cannot save the " + noun_ + " to " + file_.string() + " (" + state +
                 "); keeping it in memory and retrying");
}

ReadResult KeptFile::read(std::size_t maxBytes, std::string& text, std::string& why) const
{
    return readKeptFile(*files_, file_, maxBytes, text, why);
}

std::string KeptFile::keepAside(std::string_view reason)
{
    fs::path aside;
    int error = 0;
    std::string line = file_.string() + ": damaged " + noun_ + " (" + std::string(reason) + "); ";
    if (keepDamagedAside(*files_, file_, aside, error))
        return line + "kept it as " + aside.filename().string() + " and started again";
    return line + "could not move it aside (" + errorText(error) + "), started again";
}

} // namespace eng
