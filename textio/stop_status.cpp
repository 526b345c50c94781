// The stop that ends a run with a chosen exit status: the converter's own aborts end with status 1.
#include "textio/detail/connection.h"
#include "textio/unit.h"

namespace textio {

void stop_with_status(int status)
{
    close_all();
    // The same end as every stop and report, so an exit hook observes it.
    detail::end_process(status);
}

}  // namespace textio
