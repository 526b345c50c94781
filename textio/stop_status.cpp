// The stop that ends a run with a chosen exit status: the converter's own aborts end with status 1.
#include <cstdlib>

#include "textio/statement.h"

namespace textio {

void stop_with_status(int status)
{
    close_all();
    std::exit(status);
}

}  // namespace textio
