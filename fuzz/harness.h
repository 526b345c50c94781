// What every fuzz target shares: the run's end observed as an exception, a scratch folder, input slicing.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include <fcntl.h>
#include <sanitizer/common_interface_defs.h>
#include <unistd.h>

#include "textio/failure.h"
#include "textio/statement.h"

namespace fuzz {

/// Thrown by the exit hook: the run ended with `status` (0 stop, 1 the converter's own abort, 255 a report).
struct RunEnded {
    int status;
};

[[noreturn]] inline void throw_run_ended(int status)
{
    throw RunEnded{status};
}

/// Routes every end of the process through RunEnded; aborts at once on a status the programs never use.
inline void install_exit_hook()
{
    textio::set_exit_hook(+[](int status) {
        if (status != 0 && status != 1 && status != 255) {
            std::fprintf(stderr, "unexpected exit status %d\n", status);
            std::abort();
        }
        throw_run_ended(status);
    });
}

/// A scratch folder of this process, made once (in /dev/shm when it exists, else /tmp) and removed with
/// everything in it when the process exits normally (a crash leaves it for a look).
inline const std::string& scratch_folder()
{
    static const std::string folder = [] {
        std::string pattern = access("/dev/shm", W_OK) == 0 ? "/dev/shm/talv_fuzz_XXXXXX" : "/tmp/talv_fuzz_XXXXXX";
        if (mkdtemp(pattern.data()) == nullptr) {
            std::perror("mkdtemp");
            std::abort();
        }
        return pattern;
    }();
    static const bool removed_at_exit = [] {
        std::atexit([] {
            const std::string command = "rm -rf '" + scratch_folder() + "'";
            (void)!std::system(command.c_str());
        });
        return true;
    }();
    (void)removed_at_exit;
    return folder;
}

/// Replaces the file at `path` with `bytes`.
inline void write_file(const std::string& path, std::string_view bytes)
{
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        std::perror(path.c_str());
        std::abort();
    }
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n <= 0) {
            std::perror(path.c_str());
            std::abort();
        }
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    ::close(fd);
}

/// The whole file at `path` ("" when it is missing).
inline std::string read_file(const std::string& path)
{
    std::string bytes;
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        return bytes;
    }
    char block[8192];
    for (ssize_t n; (n = ::read(fd, block, sizeof block)) > 0;) {
        bytes.append(block, static_cast<std::size_t>(n));
    }
    ::close(fd);
    return bytes;
}

/// A copy of the process's standard error made at start-up: sanitizer reports and the targets' own
/// findings go there, while the runs' failure reports go to /dev/null or a file.
inline int real_stderr()
{
    static const int fd = [] {
        const int copy = ::dup(2);
        __sanitizer_set_report_fd(reinterpret_cast<void*>(static_cast<std::intptr_t>(copy)));
        return copy;
    }();
    return fd;
}

/// Sends standard error to /dev/null for its lifetime (one run of the text layer, whose failure reports
/// would flood the fuzzer's log).
class QuietStderr {
public:
    QuietStderr()
    {
        (void)real_stderr();
        saved_ = ::dup(2);
        const int null_fd = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
        ::dup2(null_fd, 2);
        ::close(null_fd);
    }
    ~QuietStderr()
    {
        ::dup2(saved_, 2);
        ::close(saved_);
    }
    QuietStderr(const QuietStderr&) = delete;
    QuietStderr& operator=(const QuietStderr&) = delete;

private:
    int saved_;
};

/// Sends the process's standard output to /dev/null and reads standard input from it, once.
inline void silence_console()
{
    const int null_fd = ::open("/dev/null", O_RDWR | O_CLOEXEC);
    if (null_fd < 0) {
        return;
    }
    ::dup2(null_fd, 0);
    ::dup2(null_fd, 1);
    ::close(null_fd);
}

/// Takes bytes off the front of the fuzz input; past its end every byte reads 0.
class Bytes {
public:
    Bytes(const std::uint8_t* data, std::size_t size) : data_{data}, size_{size} {}
    std::uint8_t byte()
    {
        if (pos_ >= size_) {
            return 0;
        }
        return data_[pos_++];
    }
    std::uint32_t word()
    {
        std::uint32_t w = 0;
        for (int k = 0; k < 4; ++k) {
            w = w << 8 | byte();
        }
        return w;
    }
    /// Up to `n` bytes as text.
    std::string_view text(std::size_t n)
    {
        n = std::min(n, size_ - std::min(pos_, size_));
        std::string_view t{reinterpret_cast<const char*>(data_) + pos_, n};
        pos_ += n;
        return t;
    }
    /// Everything not yet taken.
    std::string_view rest() { return text(size_); }

private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t pos_ = 0;
};

}  // namespace fuzz
