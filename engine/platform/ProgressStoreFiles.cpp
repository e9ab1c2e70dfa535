#include "engine/platform/ProgressStoreFiles.h"

#include <cstdio>

#include <fcntl.h>
#include <unistd.h>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace eng {

int ProgressStoreFiles::open(const char* path, int flags, mode_t mode)
{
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
    const int r = ::rename(from, to);
#ifdef __EMSCRIPTEN__
    // In the browser the folder lives in memory and is kept in IndexedDB by the page
    // (app/web/platform.js); a save ends with this rename, so each one is copied there.
    if (r == 0)
        EM_ASM(if (Module.emberleapSyncSaves) Module.emberleapSyncSaves(););
#endif
    return r;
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
