// Fuzz target: the whole converter, run in-process on a project made from the fuzz input.
//
// Input: the bytes typed at the prompt, then any number of files, each introduced by a line
// ">>> name" (a plain file name of letters, digits, ".", "_" and "-"):
//
//     example.ctl\n
//     >>> example.ctl\n<control file>
//     >>> millcrk_upper.OUT\n<TALV output file> ...
//
// Every run starts afresh: an empty work folder, fresh console streams, a cleared series store. Every file
// the converter opens is kept inside the work folder (an absolute name lands in a subfolder of it, a name
// with ".." is refused as access denied), so no input can touch any other file.
//
// Checked for every input: the run ends in one of its defined ways (stop with status 0, the converter's
// own abort with status 1, a failure report with status -1), the standard error holds nothing or exactly
// one report of a known form, every file the run wrote ends with a complete record, and every file it
// opened for reading (control file, TALV and point-source files) is what it was before. One input in
// eight is run twice; both runs must give the same console, report and files (nothing leaks from one run
// into the next).
#include <algorithm>
#include <cerrno>
#include <cstdarg>
#include <map>
#include <regex>
#include <string>
#include <string_view>
#include <vector>

#include <dirent.h>
#include <sys/stat.h>

#include "converter/driver/run.h"
#include "converter/store/store.h"
#include "fuzz/harness.h"
#include "textio/detail/platform.h"
#include "textio/unit.h"

namespace {

bool confined = false;  // true while the converter runs: file names are kept in the work folder
std::vector<std::string> opened_for_reading;  // files the run opened without creating them: its inputs

const std::string& work_folder()
{
    static const std::string folder = [] {
        std::string f = fuzz::scratch_folder() + "/work";
        ::mkdir(f.c_str(), 0755);
        return f;
    }();
    return folder;
}

// The name inside the work folder for a name the converter gives; "" for a name with a ".." part.
std::string confine(const char* name)
{
    std::string_view n{name};
    for (std::size_t start = 0; start <= n.size();) {
        const std::size_t slash = std::min(n.find('/', start), n.size());
        if (n.substr(start, slash - start) == "..") {
            return {};
        }
        start = slash + 1;
    }
    if (!n.empty() && n.front() == '/') {
        return work_folder() + "/abs" + std::string{n};
    }
    return work_folder() + "/" + std::string{n};
}

// Calls the real function with the name kept inside the work folder while the converter runs.
template <class Real, class... Rest>
int confined_call(Real real, const char* name, Rest... rest)
{
    if (!confined) {
        return real(name, rest...);
    }
    const std::string inside = confine(name);
    if (inside.empty()) {
        errno = EACCES;
        return -1;
    }
    return real(inside.c_str(), rest...);
}

// The mode argument of an open call: present only when the call may create the file.
mode_t creation_mode(int flags, va_list args)
{
    return (flags & O_CREAT) != 0 ? static_cast<mode_t>(va_arg(args, int)) : 0;
}

// Keeps the name of a file the converter opened that had to exist: one of its inputs.
int note_input(int fd, const char* name, int flags)
{
    if (confined && fd >= 0 && (flags & O_CREAT) == 0) {
        opened_for_reading.push_back(confine(name));
    }
    return fd;
}

}  // namespace

extern "C" {
int __real_open(const char* name, int flags, ...);
int __real_open64(const char* name, int flags, ...);
int __real_stat(const char* name, struct stat* st);
int __real_stat64(const char* name, struct stat64* st);

int __wrap_open(const char* name, int flags, ...)
{
    va_list args;
    va_start(args, flags);
    const mode_t mode = creation_mode(flags, args);
    va_end(args);
    return note_input(confined_call(__real_open, name, flags, mode), name, flags);
}

int __wrap_open64(const char* name, int flags, ...)
{
    va_list args;
    va_start(args, flags);
    const mode_t mode = creation_mode(flags, args);
    va_end(args);
    return note_input(confined_call(__real_open64, name, flags, mode), name, flags);
}

int __wrap_stat(const char* name, struct stat* st)
{
    return confined_call(__real_stat, name, st);
}

int __wrap_stat64(const char* name, struct stat64* st)
{
    return confined_call(__real_stat64, name, st);
}

// A machine with a few GiB: an allocation beyond 2 GiB fails, as it may on a real machine, and the run
// must then end with the memory report.
const char* __asan_default_options()
{
    return "allocator_may_return_null=1:max_allocation_size_mb=2048:detect_leaks=1";
}
}

namespace {

// The names in `folder` but "." and ".." (none when it cannot be read).
std::vector<std::string> folder_entries(const std::string& folder)
{
    std::vector<std::string> names;
    DIR* dir = ::opendir(folder.c_str());
    if (dir == nullptr) {
        return names;
    }
    while (const dirent* entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        if (name != "." && name != "..") {
            names.push_back(name);
        }
    }
    ::closedir(dir);
    return names;
}

// Removes everything below `folder` (the folder itself stays).
void empty_folder(const std::string& folder)
{
    for (const std::string& name : folder_entries(folder)) {
        const std::string path = folder + "/" + name;
        struct stat st {};
        if (::lstat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) {
            empty_folder(path);
            ::rmdir(path.c_str());
        } else {
            ::unlink(path.c_str());
        }
    }
}

// Every regular file below `folder`, by its name relative to it.
void snapshot(const std::string& folder, const std::string& prefix, std::map<std::string, std::string>& files)
{
    for (const std::string& name : folder_entries(folder)) {
        const std::string path = folder + "/" + name;
        struct stat st {};
        if (::lstat(path.c_str(), &st) != 0) {
            continue;
        }
        if (S_ISDIR(st.st_mode)) {
            snapshot(path, prefix + name + "/", files);
        } else {
            files[prefix + name] = fuzz::read_file(path);
        }
    }
}

bool plain_name(std::string_view name)
{
    if (name.empty() || name.size() > 40 || name == "." || name == "..") {
        return false;
    }
    return std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
               c == '_' || c == '-';
    });
}

// The project a fuzz input describes: what is typed at the prompt and the files by name.
struct Project {
    std::string typed;
    std::map<std::string, std::string> files;
};

Project split(std::string_view input)
{
    constexpr std::string_view marker = "\n>>> ";
    Project p;
    std::size_t at = input.find(marker);
    p.typed = std::string{input.substr(0, at == std::string_view::npos ? input.size() : at + 1)};
    while (at != std::string_view::npos) {
        const std::size_t name_start = at + marker.size();
        const std::size_t name_end = std::min(input.find('\n', name_start), input.size());
        const std::size_t next = input.find(marker, name_end);
        const std::size_t content_start = std::min(name_end + 1, input.size());
        const std::size_t content_end = next == std::string_view::npos ? input.size() : next + 1;
        const std::string_view name = input.substr(name_start, name_end - name_start);
        if (plain_name(name) && content_start <= content_end) {
            p.files[std::string{name}] = std::string{input.substr(content_start, content_end - content_start)};
        }
        at = next;
    }
    return p;
}

struct Outcome {
    int status = -2;
    std::string console;
    std::string report;
    std::map<std::string, std::string> files;
    std::vector<std::string> inputs;  // the project files the run opened for reading, by name
};

[[noreturn]] void fail(const std::string& what, const Outcome& outcome)
{
    std::string text = "converter_run: " + what + "\n--- status " + std::to_string(outcome.status) +
                       "\n--- standard error:\n" + outcome.report + "\n--- last console lines:\n" +
                       outcome.console.substr(outcome.console.size() - std::min<std::size_t>(outcome.console.size(), 600)) +
                       "\n";
    (void)!::write(fuzz::real_stderr(), text.data(), text.size());
    std::abort();
}

// Points file descriptor `fd` at a fresh file; returns a copy of the old descriptor.
int redirect(int fd, const std::string& path, int flags)
{
    const int saved = ::dup(fd);
    const int target = ::open(path.c_str(), flags | O_CLOEXEC, 0644);
    if (saved < 0 || target < 0) {
        std::perror(path.c_str());
        std::abort();
    }
    ::dup2(target, fd);
    ::close(target);
    return saved;
}

void restore(int fd, int saved)
{
    ::dup2(saved, fd);
    ::close(saved);
}

Outcome run_once(const Project& project)
{
    const std::string& work = work_folder();
    const std::string console_path = fuzz::scratch_folder() + "/console.txt";
    const std::string report_path = fuzz::scratch_folder() + "/stderr.txt";
    const std::string typed_path = fuzz::scratch_folder() + "/typed.txt";

    empty_folder(work);
    for (const auto& [name, bytes] : project.files) {
        fuzz::write_file(work + "/" + name, bytes);
    }
    fuzz::write_file(typed_path, project.typed);
    converter::reset_store();
    textio::detail::forget_console_streams();
    textio::detail::forget_tab_width();

    Outcome outcome;
    const int saved_in = redirect(0, typed_path, O_RDONLY);
    const int saved_out = redirect(1, console_path, O_WRONLY | O_CREAT | O_TRUNC);
    const int saved_err = redirect(2, report_path, O_WRONLY | O_CREAT | O_TRUNC);
    opened_for_reading.clear();
    confined = true;
    try {
        converter::talv_to_kivo();
    } catch (const fuzz::RunEnded& ended) {
        outcome.status = ended.status;
    }
    confined = false;
    restore(2, saved_err);
    restore(1, saved_out);
    restore(0, saved_in);
    textio::detail::forget_console_streams();

    outcome.console = fuzz::read_file(console_path);
    outcome.report = fuzz::read_file(report_path);
    snapshot(work, "", outcome.files);
    for (const std::string& path : opened_for_reading) {
        char* real = ::realpath(path.c_str(), nullptr);
        if (real == nullptr) {
            continue;
        }
        const std::string_view found{real};
        if (found.starts_with(work + "/") && found.find('/', work.size() + 1) == std::string_view::npos) {
            outcome.inputs.emplace_back(found.substr(work.size() + 1));
        }
        std::free(real);
    }
    return outcome;
}

// The forms of a failure report; the third line of forms A and B, and every line of form D after the
// header, end with a line feed alone.
bool known_report(const std::string& report)
{
    static const std::regex statement_line{R"(\? (OPEN|CLOSE|READ|WRITE)\(UNIT=(\*|-?[0-9]+),\.\.\.\n)"};
    static const std::regex form_a{
        R"(\? Run-Time Error\r\n\? (File not open for read|File not open for write|Buffer allocation failed|)"
        R"(Attempt to read past end of file|Bad file specification|Format group table overflow|)"
        R"(Illegal character in numeric input|Unconnected or illegal unit specified|)"
        R"(Specifications in OPEN statement must match currently open file|)"
        R"(Attempt to write a record longer than specified record length)\r\n)"
        R"(\? (OPEN|CLOSE|READ|WRITE)\(UNIT=(\*|-?[0-9]+),\.\.\.\n)"};
    static const std::regex form_b{R"(\? System Error:\r\n\? [^\r\n]+\r\n\? (OPEN|CLOSE|READ|WRITE)\(UNIT=(\*|-?[0-9]+),\.\.\.\n)"};
    static const std::regex form_c{R"(\? Run-Time Error\r\n\? Runtime memory allocation fails\r\n)"};
    static const std::regex form_d{
        R"(\? Run-Time Error\r\n\? Subscript -?[0-9]+ is out of range for dimension [12] for array \n)"
        R"(\? [A-Z0-9_]+ with bounds -?[0-9]+:-?[0-9]+\n\? File [a-z_]+; Line [0-9]+\n)"};
    (void)statement_line;
    return std::regex_match(report, form_a) || std::regex_match(report, form_b) ||
           std::regex_match(report, form_c) || std::regex_match(report, form_d);
}

void check(const Project& project, const Outcome& outcome)
{
    if (outcome.status == 255) {
        if (!known_report(outcome.report)) {
            fail("a failure report of no known form", outcome);
        }
    } else if (outcome.status == 0 || outcome.status == 1) {
        if (!outcome.report.empty()) {
            fail("standard error written by a run that did not fail", outcome);
        }
    } else {
        fail("the run ended in no defined way", outcome);
    }
    // Every line the console shows is a complete record.
    if (!outcome.console.empty() && !outcome.console.ends_with("\r\n")) {
        fail("the console ends inside a record", outcome);
    }
    // No input is replaced by an output, whatever spelling of its name the control file gives. The log is
    // the run's own file, made anew by every run before the prompt, and a name asked for on the console
    // when its file is opened is not known when the outputs are checked, so neither is compared.
    if (outcome.console.find(" Enter a file name for unit") == std::string::npos) {
        for (const std::string& name : outcome.inputs) {
            const auto before = project.files.find(name);
            const auto after = outcome.files.find(name);
            if (name != "Debug.log" && before != project.files.end() &&
                (after == outcome.files.end() || after->second != before->second)) {
                fail("input file " + name + " changed by the run", outcome);
            }
        }
    }
    // Every file the run wrote holds complete records only: empty, or ending with CR LF.
    for (const auto& [name, bytes] : outcome.files) {
        const auto input = project.files.find(name);
        if (input != project.files.end() && input->second == bytes) {
            continue;
        }
        if (!bytes.empty() && !bytes.ends_with("\r\n")) {
            fail("file " + name + " ends inside a record", outcome);
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::install_exit_hook();
    // A machine with 2 GiB to give: a count whose tables need more ends with the memory report, as it would there.
    textio::platform::set_available_memory(std::uint64_t{2} << 30);
    // Sanitizer reports keep the real standard error while a run's own goes to its file.
    (void)fuzz::real_stderr();
    (void)work_folder();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const Project project = split(std::string_view{reinterpret_cast<const char*>(data), size});
    const Outcome first = run_once(project);
    if (std::getenv("TALV_FUZZ_VERBOSE") != nullptr) {
        std::string text = "status " + std::to_string(first.status) + "\n" + first.report;
        for (const auto& [name, bytes] : first.files) {
            text += "  " + name + " " + std::to_string(bytes.size()) + "\n";
        }
        (void)!::write(fuzz::real_stderr(), text.data(), text.size());
    }
    check(project, first);
    if (size % 8 == 0) {
        const Outcome second = run_once(project);
        if (second.status != first.status || second.console != first.console || second.report != first.report ||
            second.files != first.files) {
            fail("a second run of the same input differs (state left over from a run before)", second);
        }
    }
    return 0;
}
