// Every operating-system call of the text layer: open, read, write, size, cut, close, error texts, environment,
// exit; a POSIX side and a Windows side behind the same interface.
#include "textio/detail/platform.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace textio::platform {

namespace {

// The report texts of the system errors the programs can meet; both sides map their own codes onto them.
constexpr const char* text_file_not_found = "The system cannot find the file specified.";
constexpr const char* text_path_not_found = "The system cannot find the path specified.";
constexpr const char* text_access_denied = "Access Denied.";
constexpr const char* text_in_use = "The process cannot access the file because it is being used by another process.";
constexpr const char* text_disk_full = "There is not enough space on the disk.";
// Only Windows refuses a name as malformed; a POSIX name is any string of bytes.
[[maybe_unused]] constexpr const char* text_bad_name =
    "The file name, directory name, or volume label is not syntactically correct.";
constexpr const char* text_name_too_long = "The file name or extension is too long.";

// `path`, whose first `root` characters are its root, with "." parts and repeated separators dropped and
// each ".." part taking back the part before it (never the root); every separator becomes `separator`.
[[maybe_unused]] std::string lexically_normal(std::string_view path, std::size_t root, std::string_view separators,
                                              char separator)
{
    std::string out{path.substr(0, root)};
    for (char& c : out) {
        if (separators.find(c) != std::string_view::npos) {
            c = separator;
        }
    }
    std::vector<std::string_view> parts;
    for (std::size_t start = root; start <= path.size();) {
        const std::size_t end = std::min(path.find_first_of(separators, start), path.size());
        const std::string_view part = path.substr(start, end - start);
        if (part == "..") {
            if (!parts.empty()) {
                parts.pop_back();
            }
        } else if (!part.empty() && part != ".") {
            parts.push_back(part);
        }
        start = end + 1;
    }
    for (std::size_t k = 0; k < parts.size(); ++k) {
        if (k > 0) {
            out += separator;
        }
        out += parts[k];
    }
    return out;
}

// The figure a test has set in place of the machine's own.
std::optional<std::uint64_t> available_memory_figure;

// The machine's own figure of available_memory (one function on each side below).
std::uint64_t machine_available_memory();

}  // namespace

std::uint64_t available_memory()
{
    return available_memory_figure ? *available_memory_figure : machine_available_memory();
}

void set_available_memory(std::optional<std::uint64_t> figure)
{
    available_memory_figure = figure;
}

const char* environment(const char* name)
{
    return std::getenv(name);
}

}  // namespace textio::platform

#ifdef _WIN32

#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <vector>

namespace textio::platform {

namespace {

// Descriptors index this table of handles; 0, 1 and 2 stand for the standard handles and are looked up anew.
std::vector<HANDLE>& handle_table()
{
    static auto* table = new std::vector<HANDLE>(3, INVALID_HANDLE_VALUE);
    return *table;
}

HANDLE handle_of(int fd)
{
    switch (fd) {
    case stdin_fd:
        return ::GetStdHandle(STD_INPUT_HANDLE);
    case stdout_fd:
        return ::GetStdHandle(STD_OUTPUT_HANDLE);
    case stderr_fd:
        return ::GetStdHandle(STD_ERROR_HANDLE);
    default:
        break;
    }
    const std::vector<HANDLE>& table = handle_table();
    return fd > stderr_fd && static_cast<std::size_t>(fd) < table.size() ? table[fd] : INVALID_HANDLE_VALUE;
}

int add_handle(HANDLE h)
{
    std::vector<HANDLE>& table = handle_table();
    for (std::size_t fd = stderr_fd + 1; fd < table.size(); ++fd) {
        if (table[fd] == INVALID_HANDLE_VALUE) {
            table[fd] = h;
            return static_cast<int>(fd);
        }
    }
    table.push_back(h);
    return static_cast<int>(table.size() - 1);
}

int last_error()
{
    return static_cast<int>(::GetLastError());
}

// Subtle: the record reader alone drops CR, so the C runtime's own streams must never translate line ends
// either (a layout fault is reported through them).
bool set_binary_console()
{
    static constexpr DWORD std_handles[] = {STD_INPUT_HANDLE, STD_OUTPUT_HANDLE, STD_ERROR_HANDLE};
    for (int fd = 0; fd < 3; ++fd) {
        const HANDLE h = ::GetStdHandle(std_handles[fd]);
        if (h != nullptr && h != INVALID_HANDLE_VALUE) {
            ::_setmode(fd, _O_BINARY);
        }
    }
    return true;
}

const bool console_is_binary = set_binary_console();

HANDLE create_file(const char* name, DWORD access, DWORD disposition)
{
    // Shared with other processes for reading and writing.
    return ::CreateFileA(name, access, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, disposition,
                         FILE_ATTRIBUTE_NORMAL, nullptr);
}

}  // namespace

OpenResult open_file(const char* name, bool create)
{
    (void)console_is_binary;
    OpenResult result{};
    HANDLE h = create_file(name, GENERIC_READ | GENERIC_WRITE, create ? OPEN_ALWAYS : OPEN_EXISTING);
    if (h == INVALID_HANDLE_VALUE) {
        const int error = last_error();
        if (error != ERROR_ACCESS_DENIED && error != ERROR_SHARING_VIOLATION) {
            result.error = error;
            return result;
        }
        // Writing refused: an existing file may still be read.
        h = create_file(name, GENERIC_READ, OPEN_EXISTING);
        if (h == INVALID_HANDLE_VALUE) {
            result.error = error;
            return result;
        }
        result.read_only = true;
    }
    BY_HANDLE_FILE_INFORMATION info{};
    if (::GetFileInformationByHandle(h, &info) && (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
        ::CloseHandle(h);
        result.error = ERROR_ACCESS_DENIED;
        result.read_only = false;
        return result;
    }
    result.fd = add_handle(h);
    return result;
}

bool file_info(int fd, FileInfo& info, int& error)
{
    const HANDLE h = handle_of(fd);
    ::SetLastError(NO_ERROR);
    const DWORD type = ::GetFileType(h);
    if (type == FILE_TYPE_UNKNOWN && ::GetLastError() != NO_ERROR) {
        error = last_error();
        return false;
    }
    info.regular = type == FILE_TYPE_DISK;
    info.size = 0;
    if (info.regular) {
        LARGE_INTEGER size{};
        if (!::GetFileSizeEx(h, &size)) {
            error = last_error();
            return false;
        }
        info.size = static_cast<std::int64_t>(size.QuadPart);
    }
    return true;
}

std::ptrdiff_t read_some(int fd, char* out, std::size_t size, int& error)
{
    const DWORD want = size > 0x40000000u ? 0x40000000u : static_cast<DWORD>(size);
    DWORD got = 0;
    if (!::ReadFile(handle_of(fd), out, want, &got, nullptr)) {
        const int e = last_error();
        // A pipe whose writer has gone, and the end of a file, are the end of data.
        if (e == ERROR_BROKEN_PIPE || e == ERROR_HANDLE_EOF) {
            return 0;
        }
        error = e;
        return -1;
    }
    return static_cast<std::ptrdiff_t>(got);
}

bool read_byte_at(int fd, std::int64_t offset, char& out)
{
    const HANDLE h = handle_of(fd);
    // Subtle: a positioned read moves the file pointer of a synchronous handle, so it is put back.
    LARGE_INTEGER here{};
    if (!::SetFilePointerEx(h, LARGE_INTEGER{}, &here, FILE_CURRENT)) {
        return false;
    }
    OVERLAPPED at{};
    at.Offset = static_cast<DWORD>(static_cast<std::uint64_t>(offset) & 0xffffffffu);
    at.OffsetHigh = static_cast<DWORD>(static_cast<std::uint64_t>(offset) >> 32);
    DWORD got = 0;
    const bool ok = ::ReadFile(h, &out, 1, &got, &at) && got == 1;
    ::SetFilePointerEx(h, here, nullptr, FILE_BEGIN);
    return ok;
}

int write_all(int fd, const char* data, std::size_t size)
{
    const HANDLE h = handle_of(fd);
    while (size > 0) {
        const DWORD want = size > 0x40000000u ? 0x40000000u : static_cast<DWORD>(size);
        DWORD put = 0;
        if (!::WriteFile(h, data, want, &put, nullptr)) {
            return last_error();
        }
        if (put == 0) {
            return ERROR_DISK_FULL;
        }
        data += put;
        size -= put;
    }
    return 0;
}

std::int64_t position(int fd)
{
    LARGE_INTEGER here{};
    if (!::SetFilePointerEx(handle_of(fd), LARGE_INTEGER{}, &here, FILE_CURRENT)) {
        return -1;
    }
    return static_cast<std::int64_t>(here.QuadPart);
}

int cut_at(int fd, std::int64_t size)
{
    const HANDLE h = handle_of(fd);
    LARGE_INTEGER here{};
    if (!::SetFilePointerEx(h, LARGE_INTEGER{}, &here, FILE_CURRENT)) {
        return last_error();
    }
    LARGE_INTEGER end{};
    end.QuadPart = size;
    if (!::SetFilePointerEx(h, end, nullptr, FILE_BEGIN) || !::SetEndOfFile(h)) {
        const int error = last_error();
        ::SetFilePointerEx(h, here, nullptr, FILE_BEGIN);
        return error;
    }
    return ::SetFilePointerEx(h, here, nullptr, FILE_BEGIN) ? 0 : last_error();
}

int close_file(int fd)
{
    const HANDLE h = handle_of(fd);
    if (fd > stderr_fd && static_cast<std::size_t>(fd) < handle_table().size()) {
        handle_table()[fd] = INVALID_HANDLE_VALUE;
    }
    return ::CloseHandle(h) ? 0 : last_error();
}

namespace {

// The identity of an existing file or folder, asked without any access right so that nothing is refused.
bool file_identity(const char* name, BY_HANDLE_FILE_INFORMATION& info)
{
    const HANDLE h = ::CreateFileA(name, 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                   OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (h == INVALID_HANDLE_VALUE) {
        return false;
    }
    const bool known = ::GetFileInformationByHandle(h, &info) != 0;
    ::CloseHandle(h);
    return known;
}

bool is_separator(char c)
{
    return c == '\\' || c == '/';
}

// The absolute, lexically normal path of `name`: the system completes it against the current drive and
// folder, then "/" and "\\" become one separator.
std::string absolute_normal(const char* name)
{
    std::string full(::GetFullPathNameA(name, 0, nullptr, nullptr), '\0');
    const DWORD n = full.empty() ? 0 : ::GetFullPathNameA(name, static_cast<DWORD>(full.size()), full.data(), nullptr);
    if (n == 0 || n >= full.size()) {
        full = name;
    } else {
        full.resize(n);
    }
    std::size_t root = 0;
    if (full.size() >= 2 && is_separator(full[0]) && is_separator(full[1])) {
        root = 2;  // \\server\share\...
    } else if (full.size() >= 2 && full[1] == ':') {
        root = full.size() >= 3 && is_separator(full[2]) ? 3 : 2;
    } else if (!full.empty() && is_separator(full[0])) {
        root = 1;
    }
    return lexically_normal(full, root, "/\\", '\\');
}

// Windows file names ignore letter case.
bool equal_ignoring_case(const std::string& a, const std::string& b)
{
    auto wide = [](const std::string& text) {
        const int n = ::MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
        std::wstring out(static_cast<std::size_t>(n), L'\0');
        ::MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), out.data(), n);
        return out;
    };
    const std::wstring wa = wide(a);
    const std::wstring wb = wide(b);
    return ::CompareStringOrdinal(wa.data(), static_cast<int>(wa.size()), wb.data(), static_cast<int>(wb.size()),
                                  TRUE) == CSTR_EQUAL;
}

}  // namespace

bool same_file(const char* a, const char* b)
{
    BY_HANDLE_FILE_INFORMATION ia{};
    BY_HANDLE_FILE_INFORMATION ib{};
    if (file_identity(a, ia) && file_identity(b, ib)) {
        return ia.dwVolumeSerialNumber == ib.dwVolumeSerialNumber && ia.nFileIndexHigh == ib.nFileIndexHigh &&
               ia.nFileIndexLow == ib.nFileIndexLow;
    }
    return equal_ignoring_case(absolute_normal(a), absolute_normal(b));
}

const char* error_text(int error)
{
    switch (error) {
    case ERROR_FILE_NOT_FOUND:
        return text_file_not_found;
    case ERROR_PATH_NOT_FOUND:
        return text_path_not_found;
    case ERROR_ACCESS_DENIED:
        return text_access_denied;
    case ERROR_SHARING_VIOLATION:
        return text_in_use;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
        return text_disk_full;
    case ERROR_INVALID_NAME:
        return text_bad_name;
    case ERROR_FILENAME_EXCED_RANGE:
        return text_name_too_long;
    default:
        break;
    }
    // Any other error: the system's own text, without its line end.
    static char text[512];
    DWORD n = ::FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
                               static_cast<DWORD>(error), 0, text, sizeof text, nullptr);
    while (n > 0 && (text[n - 1] == '\n' || text[n - 1] == '\r' || text[n - 1] == ' ')) {
        --n;
    }
    if (n == 0) {
        return "Unknown system error.";
    }
    text[n] = '\0';
    return text;
}

void exit_process(int status)
{
    // The status is the whole 32-bit exit code: -1 ends the process with 0xFFFFFFFF.
    std::exit(status);
}

namespace {

std::uint64_t machine_available_memory()
{
    // What the process may still commit: available physical memory plus free page file.
    MEMORYSTATUSEX status{};
    status.dwLength = sizeof status;
    if (!::GlobalMemoryStatusEx(&status)) {
        return UINT64_MAX;
    }
    return status.ullAvailPageFile;
}

}  // namespace

}  // namespace textio::platform

#else

#include <cerrno>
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

namespace {

// The absolute, lexically normal path of `name`: a relative name is taken from the current folder.
std::string absolute_normal(const char* name)
{
    std::string path;
    if (name[0] != '/') {
        if (char* folder = ::getcwd(nullptr, 0)) {
            path = folder;
            path += '/';
            std::free(folder);
        }
    }
    path += name;
    return lexically_normal(path, path.starts_with('/') ? 1 : 0, "/", '/');
}

}  // namespace

bool same_file(const char* a, const char* b)
{
    struct stat sa {};
    struct stat sb {};
    if (::stat(a, &sa) == 0 && ::stat(b, &sb) == 0) {
        return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
    }
    return absolute_normal(a) == absolute_normal(b);
}

const char* error_text(int error)
{
    switch (error) {
    case ENOENT:
        return text_file_not_found;
    case ENOTDIR:
        return text_path_not_found;
    case EACCES:
    case EPERM:
    case EISDIR:
    case EROFS:
        return text_access_denied;
    case EBUSY:
    case ETXTBSY:
        return text_in_use;
    case ENOSPC:
        return text_disk_full;
    case ENAMETOOLONG:
        return text_name_too_long;
    default:
        return std::strerror(error);
    }
}

void exit_process(int status)
{
    std::exit(status);
}

namespace {

// The kilobytes after `key` (e.g. "MemAvailable:") in the text of /proc/meminfo, or -1 when it is not there.
std::int64_t meminfo_kilobytes(std::string_view text, std::string_view key)
{
    for (std::size_t at = text.find(key); at != std::string_view::npos; at = text.find(key, at + 1)) {
        if (at != 0 && text[at - 1] != '\n') {
            continue;
        }
        std::size_t k = at + key.size();
        while (k < text.size() && text[k] == ' ') {
            ++k;
        }
        std::int64_t value = 0;
        const std::size_t first = k;
        while (k < text.size() && text[k] >= '0' && text[k] <= '9' && value < (INT64_MAX - 9) / 10) {
            value = value * 10 + (text[k] - '0');
            ++k;
        }
        return k > first ? value : -1;
    }
    return -1;
}

std::uint64_t machine_available_memory()
{
    // Linux tells what it can give without swapping out a running program (MemAvailable), and the swap
    // still free; elsewhere, or when the file cannot be read, no figure limits an allocation.
    const int fd = ::open("/proc/meminfo", O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        return UINT64_MAX;
    }
    char text[16384];
    std::size_t used = 0;
    for (ssize_t n; used < sizeof text && (n = ::read(fd, text + used, sizeof text - used)) > 0;) {
        used += static_cast<std::size_t>(n);
    }
    ::close(fd);
    const std::string_view view{text, used};
    const std::int64_t available = meminfo_kilobytes(view, "MemAvailable:");
    if (available < 0) {
        return UINT64_MAX;
    }
    const std::int64_t swap = std::max<std::int64_t>(meminfo_kilobytes(view, "SwapFree:"), 0);
    const std::uint64_t kilobytes = static_cast<std::uint64_t>(available) + static_cast<std::uint64_t>(swap);
    return kilobytes > UINT64_MAX / 1024 ? UINT64_MAX : kilobytes * 1024;
}

}  // namespace

}  // namespace textio::platform

#endif
