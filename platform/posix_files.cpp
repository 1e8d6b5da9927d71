// Regular files and directories on POSIX. Depends on: open, stat, fstat, fcntl. Limits: a file replaced between the check
// and the read is read as it is then; the check is on the descriptor itself, so it cannot be a FIFO.
#include "platform/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

std::FILE* openRegularFile(const char* path) {
    struct stat named {};
    // Checked before opening, since opening a FIFO for reading waits for a writer.
    if (stat(path, &named) != 0 || !S_ISREG(named.st_mode)) return nullptr;
    const int fd = open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return nullptr;
    struct stat opened {};
    // The name may have been swapped for something else between the two looks.
    if (fstat(fd, &opened) != 0 || !S_ISREG(opened.st_mode)) {
        close(fd);
        return nullptr;
    }
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    std::FILE* file = fdopen(fd, "rb");
    if (!file) close(fd);
    return file;
}

bool isDirectory(const char* path) {
    struct stat named {};
    return stat(path, &named) == 0 && S_ISDIR(named.st_mode);
}

} // namespace platform
