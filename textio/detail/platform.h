// Every operating-system call of the text layer, behind one small interface (POSIX and Windows sides).
// Error numbers are the platform's own: errno values on POSIX, system error codes on Windows.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

namespace textio::platform {

/// File descriptors of the three console streams.
inline constexpr int stdin_fd = 0;
inline constexpr int stdout_fd = 1;
inline constexpr int stderr_fd = 2;

/// The outcome of an open: a descriptor, or an error number.
struct OpenResult {
    int fd = -1;
    int error = 0;           ///< 0 on success
    bool read_only = false;  ///< reading and writing were refused, reading alone was granted
};

/// Opens `name` (NUL-terminated) for reading and writing, shared with other processes, created empty when
/// missing and `create` is set, falling back to reading only when writing is refused. A missing folder in the
/// path reports "path not found" (ENOTDIR on POSIX) and a directory reports "access denied" (EISDIR on POSIX).
OpenResult open_file(const char* name, bool create);

/// What kind of thing a descriptor refers to.
struct FileInfo {
    bool regular = false;  ///< a disk file (otherwise a device, pipe or terminal)
    std::int64_t size = 0;
};

/// Queries `fd`; false (and the error number in `error`) when the platform refuses.
bool file_info(int fd, FileInfo& info, int& error);

/// Reads up to `size` bytes; returns the count (0 at end of data) or -1 with the error in `error`.
std::ptrdiff_t read_some(int fd, char* out, std::size_t size, int& error);

/// Reads one byte at `offset` without moving the file position; false when there is none.
bool read_byte_at(int fd, std::int64_t offset, char& out);

/// Writes all `size` bytes; returns 0 or the error number.
int write_all(int fd, const char* data, std::size_t size);

/// The current file position of `fd` (-1 when it has none).
std::int64_t position(int fd);

/// Sets the end of the file at `size`; returns 0 or the error number.
int cut_at(int fd, std::int64_t size);

/// Closes `fd`; returns 0 or the error number.
int close_file(int fd);

/// True when the names `a` and `b` (NUL-terminated) reach one file: when both exist, by the file's identity
/// (device and file number; on Windows volume serial number and file index), so links, "./" and other
/// folders are seen through; otherwise by their absolute paths with ".", ".." and repeated separators
/// resolved (on Windows "/" and "\\" alike and letter case ignored).
bool same_file(const char* a, const char* b);

/// The report text of an error number: fixed texts for the errors a run can meet (missing file or folder,
/// access denied, file in use, disk full, malformed or too long name), else the platform's own text.
const char* error_text(int error);

/// The bytes of memory the machine can give at this moment: available physical memory plus free swap (Linux:
/// MemAvailable and SwapFree of /proc/meminfo; Windows: the memory the process may still commit). The largest
/// value when the figure cannot be had. Set by set_available_memory when a test has set it.
std::uint64_t available_memory();

/// Test hook: available_memory answers `figure` from now on; std::nullopt gives the machine's own figure back.
void set_available_memory(std::optional<std::uint64_t> figure);

/// The value of the environment variable `name`, or nullptr when unset.
const char* environment(const char* name);

/// Ends the process at once with `status` (POSIX keeps its low 8 bits; on Windows -1 is exit code 0xFFFFFFFF).
[[noreturn]] void exit_process(int status);

}  // namespace textio::platform
