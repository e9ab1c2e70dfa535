/*
 * Each method passes its arguments unchanged to the global POSIX function of the same name and
 * returns its result, so a short read or write and errno reach the caller untouched.
 */
#include "engine/platform/ProgressStoreFiles.h"

#include <cstdio>

#include <fcntl.h>
#include <unistd.h>

namespace eng {

int ProgressStoreFiles::open(const char* path, int flags, mode_t mode)
{
    // The leading :: selects the global function; without it the name would find this member and
    // call itself for ever.
    return ::open(path, flags, mode);
}
ssize_t ProgressStoreFiles::read(int fd, void* data, std::size_t size)
{
    return ::read(fd, data, size);
}
ssize_t ProgressStoreFiles::write(int fd, const void* data, std::size_t size)
{
    return ::write(fd, data, size);
}
int ProgressStoreFiles::fsync(int fd)
{
    return ::fsync(fd);
}
int ProgressStoreFiles::fchmod(int fd, mode_t mode)
{
    return ::fchmod(fd, mode);
}
int ProgressStoreFiles::fstat(int fd, struct stat* st)
{
    return ::fstat(fd, st);
}
int ProgressStoreFiles::close(int fd)
{
    return ::close(fd);
}
int ProgressStoreFiles::rename(const char* from, const char* to)
{
    return ::rename(from, to);
}
int ProgressStoreFiles::link(const char* from, const char* to)
{
    return ::link(from, to);
}
int ProgressStoreFiles::unlink(const char* path)
{
    return ::unlink(path);
}
int ProgressStoreFiles::mkdir(const char* path, mode_t mode)
{
    return ::mkdir(path, mode);
}

ProgressStoreFiles& ProgressStoreFiles::system()
{
    // Built on the first call and shared by later callers; C++ makes this initialisation
    // thread-safe.
    static ProgressStoreFiles files;
    return files;
}

} // namespace eng
