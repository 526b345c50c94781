// How a run ends: the stop, the stop with a status, and the one path that ends the process.
#include "textio/detail/connection.h"
#include "textio/detail/platform.h"
#include "textio/unit.h"

namespace textio {

namespace {

void (*exit_hook)(int) = nullptr;

}  // namespace

namespace detail {

void end_process(int status)
{
    if (exit_hook != nullptr) {
        exit_hook(status & 0xff);
    }
    platform::exit_process(status);
}

}  // namespace detail

void stop(std::string_view text)
{
    close_all();
    if (text.size() > 1 || (text.size() == 1 && text[0] != ' ')) {
        platform::write_all(platform::stderr_fd, text.data(), text.size());
        platform::write_all(platform::stderr_fd, "\r\n", 2);
    }
    detail::end_process(0);
}

void stop_with_status(int status)
{
    close_all();
    detail::end_process(status);
}

void set_exit_hook(void (*hook)(int status))
{
    exit_hook = hook;
}

}  // namespace textio
