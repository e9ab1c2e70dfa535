#pragma once
// The system calls the progress store makes, behind one small interface so that tests can make any
// step of a save fail (a full disk, an I/O error, a read-only folder) and check what is left behind.
// Each call behaves as its POSIX namesake: -1 with errno set on failure.
#include <cstddef>

#include <sys/stat.h>
#include <sys/types.h>

namespace eng {

class ProgressStoreFiles {
public:
    virtual ~ProgressStoreFiles() = default;

    virtual int open(const char* path, int flags, mode_t mode);
    virtual ssize_t read(int fd, void* data, std::size_t size);
    virtual ssize_t write(int fd, const void* data, std::size_t size);
    virtual int fsync(int fd);
    virtual int fchmod(int fd, mode_t mode);
    virtual int fstat(int fd, struct stat* st);
    virtual int close(int fd);
    virtual int rename(const char* from, const char* to);
    virtual int link(const char* from, const char* to);
    virtual int unlink(const char* path);
    virtual int mkdir(const char* path, mode_t mode);

    // The real file system.
    static ProgressStoreFiles& system();
};

} // namespace eng
