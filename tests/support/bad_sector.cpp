// A library to preload into a tool, which makes one read of a file fail as on a damaged disk.
//
// KIT_BAD_SECTOR holds "offset pass path". Reads of that file stop short of the offset, and the
// read that starts there fails in the given pass over the file, counted from 1. It fails only once,
// so a tool that reads on after the failure gives itself away.
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>

namespace {

bool is_open_on(int fd, const char* path) {
    struct stat opened, named;
    return ::fstat(fd, &opened) == 0 && ::stat(path, &named) == 0 &&
           opened.st_dev == named.st_dev && opened.st_ino == named.st_ino;
}

}  // namespace

extern "C" ssize_t read(int fd, void* buffer, size_t count) {
    static long passes = 0;
    if (char* setting = std::getenv("KIT_BAD_SECTOR")) {
        const off_t offset = std::strtol(setting, &setting, 10);
        const long pass = std::strtol(setting, &setting, 10);
        if (is_open_on(fd, setting + 1)) {
            const off_t at = ::lseek(fd, 0, SEEK_CUR);
            if (at < offset) count = std::min<size_t>(count, offset - at);
            if (at == offset && ++passes == pass) {
                errno = EIO;
                return -1;
            }
        }
    }
    return ::syscall(SYS_read, fd, buffer, count);
}
