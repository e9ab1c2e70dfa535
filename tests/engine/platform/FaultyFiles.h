/*
 * Puts a test's fault function between the progress store and the real file calls. Each override
 * asks check first; an errno from it makes the call return -1 with errno set, as a failed system
 * call does, and 0 passes the call on to the base class. Calls that take only a descriptor find
 * their path in a map that open fills and close empties. The real work is skipped on a fault,
 * except in close.
 */
#pragma once
// The progress store's system calls with failures on demand: `fault` sees every call with the path it
// concerns (the file a descriptor was opened for) and returns the errno to fail it with, or 0.
#include "engine/platform/ProgressStoreFiles.h"

#include <cerrno>
#include <functional>
#include <map>
#include <string>

#include <fcntl.h>

namespace test {

class FaultyFiles : public eng::ProgressStoreFiles {
public:
    // Opening is split in two so that a fault can hit saving without hitting loading.
    enum class Op {
        OpenRead,
        OpenWrite,
        Read,
        Write,
        Fsync,
        Fchmod,
        Fstat,
        Close,
        Rename,
        Link,
        Unlink,
        Mkdir
    };
    // May stay empty, in which case every call goes through.
    std::function<int(Op, const std::string& path)> fault;

    int open(const char* path, int flags, mode_t mode) override
    {
        // O_RDONLY has no bit of its own to test, so an open with none of these flags counts as a
        // read, including one of a folder.
        Op op = (flags & (O_WRONLY | O_RDWR | O_CREAT)) ? Op::OpenWrite : Op::OpenRead;
        if (int e = check(op, path))
            return fail(e);
        int fd = ProgressStoreFiles::open(path, flags, mode);
        // Recorded only on success. The system reuses descriptor numbers, so a new file replaces
        // what an earlier one left under its number.
        if (fd >= 0)
            paths_[fd] = path;
        return fd;
    }
    ssize_t read(int fd, void* data, std::size_t size) override
    {
        if (int e = check(Op::Read, paths_[fd]))
            return fail(e);
        return ProgressStoreFiles::read(fd, data, size);
    }
    ssize_t write(int fd, const void* data, std::size_t size) override
    {
        if (int e = check(Op::Write, paths_[fd]))
            return fail(e);
        return ProgressStoreFiles::write(fd, data, size);
    }
    int fsync(int fd) override
    {
        // The condition runs check first, which stores the error that fail then reports.
        return check(Op::Fsync, paths_[fd]) ? fail(lastError_) : ProgressStoreFiles::fsync(fd);
    }
    int fchmod(int fd, mode_t mode) override
    {
        return check(Op::Fchmod, paths_[fd]) ? fail(lastError_) : ProgressStoreFiles::fchmod(fd, mode);
    }
    int fstat(int fd, struct stat* st) override
    {
        return check(Op::Fstat, paths_[fd]) ? fail(lastError_) : ProgressStoreFiles::fstat(fd, st);
    }
    // The descriptor is closed either way (as the kernel does when close reports an error).
    int close(int fd) override
    {
        // Copied before the entry is erased, because the fault is asked only after the real close.
        std::string path = paths_[fd];
        paths_.erase(fd);
        int r = ProgressStoreFiles::close(fd);
        return check(Op::Close, path) ? fail(lastError_) : r;
    }
    int rename(const char* from, const char* to) override
    {
        // A rename is reported under its source, a link under its target.
        return check(Op::Rename, from) ? fail(lastError_) : ProgressStoreFiles::rename(from, to);
    }
    int link(const char* from, const char* to) override
    {
        return check(Op::Link, to) ? fail(lastError_) : ProgressStoreFiles::link(from, to);
    }
    int unlink(const char* path) override
    {
        return check(Op::Unlink, path) ? fail(lastError_) : ProgressStoreFiles::unlink(path);
    }
    int mkdir(const char* path, mode_t mode) override
    {
        return check(Op::Mkdir, path) ? fail(lastError_) : ProgressStoreFiles::mkdir(path, mode);
    }

private:
    int check(Op op, const std::string& path)
    {
        // Set on every call, so an earlier fault cannot leak into a later one.
        lastError_ = fault ? fault(op, path) : 0;
        return lastError_;
    }
    static int fail(int error)
    {
        errno = error;
        return -1;
    }

    std::map<int, std::string> paths_;
    int lastError_ = 0;
};

inline bool endsWith(const std::string& s, const std::string& tail)
{
    // The size test comes first because the subtraction would wrap for a short string. For
    // "progress.json.bak" and ".bak", 17 - 4 = 13 is where the comparison starts.
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

} // namespace test
