// The system's words for why a file cannot be read or a folder written, for error lines.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/platform.h"

std::string SystemText(int error) {
    char text[256];
    return strerror_r(error, text, sizeof text);
}

std::string ReadProblem(const std::string& path) {
    struct stat st;
    if (stat(path.c_str(), &st) != 0) return SystemText(errno);
    if (S_ISDIR(st.st_mode)) return SystemText(EISDIR);
    if (!S_ISREG(st.st_mode)) return "Not a regular file";
    if (st.st_size == 0) return "The file is empty";
    // Non-blocking, so a file swapped for a fifo meanwhile is never waited on.
    const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return SystemText(errno);
    close(fd);
    return std::string();
}

std::string FolderProblem(const std::string& folder) {
    struct stat st;
    if (stat(folder.c_str(), &st) != 0) return SystemText(errno);
    return S_ISDIR(st.st_mode) ? std::string() : SystemText(ENOTDIR);
}
