// The POSIX side of the text layer: open, read, write, size, cut, close, errors, environment, exit.
#include "textio/platform.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace textio::platform {

namespace {

bool is_directory(int fd)
{
    struct stat st {};
    return ::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode);
}

// A missing file whose folder is missing too is told apart from a missing file in an existing folder.
int refine_missing(const char* name)
{
    const char* slash = std::strrchr(name, '/');
    if (slash == nullptr) {
        return ENOENT;
    }
    const std::string folder = slash == name ? std::string{"/"} : std::string{name, slash};
    struct stat st {};
    if (::stat(folder.c_str(), &st) != 0) {
        return ENOTDIR;
    }
    return S_ISDIR(st.st_mode) ? ENOENT : ENOTDIR;
}

}  // namespace

OpenResult open_file(const char* name, bool create)
{
    OpenResult result{};
    const int flags = O_RDWR | O_CLOEXEC | (create ? O_CREAT : 0);
    int fd = ::open(name, flags, 0666);
    if (fd < 0) {
        const int error = errno;
        if (error == EACCES || error == EPERM || error == EROFS || error == ETXTBSY) {
            // Writing refused: an existing file may still be read.
            fd = ::open(name, O_RDONLY | O_CLOEXEC);
            if (fd < 0) {
                result.error = error;
                return result;
            }
            result.read_only = true;
        } else {
            result.error = error == ENOENT ? refine_missing(name) : error;
            return result;
        }
    }
    if (is_directory(fd)) {
        ::close(fd);
        result.error = EISDIR;
        result.read_only = false;
        return result;
    }
    result.fd = fd;
    return result;
}

bool file_info(int fd, FileInfo& info, int& error)
{
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        error = errno;
        return false;
    }
    info.regular = S_ISREG(st.st_mode);
    info.size = static_cast<std::int64_t>(st.st_size);
    return true;
}

std::ptrdiff_t read_some(int fd, char* out, std::size_t size, int& error)
{
    for (;;) {
        const ssize_t n = ::read(fd, out, size);
        if (n >= 0) {
            return n;
        }
        if (errno != EINTR) {
            error = errno;
            return -1;
        }
    }
}

bool read_byte_at(int fd, std::int64_t offset, char& out)
{
    return ::pread(fd, &out, 1, static_cast<off_t>(offset)) == 1;
}

int write_all(int fd, const char* data, std::size_t size)
{
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            return errno;
        }
        if (n == 0) {
            return ENOSPC;
        }
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    return 0;
}

std::int64_t position(int fd)
{
    return static_cast<std::int64_t>(::lseek(fd, 0, SEEK_CUR));
}

int cut_at(int fd, std::int64_t size)
{
    return ::ftruncate(fd, static_cast<off_t>(size)) == 0 ? 0 : errno;
}

int close_file(int fd)
{
    return ::close(fd) == 0 ? 0 : errno;
}

const char* error_text(int error)
{
    return std::strerror(error);
}

const char* environment(const char* name)
{
    return std::getenv(name);
}

void exit_process(int status)
{
    std::exit(status);
}

}  // namespace textio::platform
