// Storage of the checked arrays: the rule that refuses more memory than the machine can give, and the zeroed
// storage itself.
#include <cstdlib>

#include "textio/checked_array.h"
#include "textio/detail/platform.h"

namespace textio::detail {

bool fits_in_memory(std::uint64_t count, std::size_t size)
{
    // count * size <= available, tested by division so that no product is formed.
    return size == 0 || count <= platform::available_memory() / size;
}

void* allocate_zeroed(std::uint64_t count, std::size_t size)
{
    if (count == 0) {
        return nullptr;
    }
    // Subtle: a system that promises memory it cannot back would grant an impossible size here and end the
    // process later, when the pages are used; the rule reports it now, as an allocation that failed.
    if (!fits_in_memory(count, size) || count > SIZE_MAX / size) {
        fail_memory();
    }
    void* p = std::calloc(static_cast<std::size_t>(count), size);
    if (p == nullptr) {
        fail_memory();
    }
    return p;
}

void release_zeroed(void* p)
{
    std::free(p);
}

}  // namespace textio::detail
