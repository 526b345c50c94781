// Opening and closing of the diagnostic log.
#include "converter/driver/log.h"

#include "converter/store/units.h"
#include "textio/statement.h"

namespace converter {

void open_log()
{
    textio::open(units::log, "Debug.log", textio::Status::unknown);
}

void close_log()
{
    textio::close(units::log);
}

}  // namespace converter
