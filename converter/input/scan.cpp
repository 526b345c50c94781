// The scan of the TALV output file with file index 1: its record count and its last seed-day record.
#include <cstdint>

#include "converter/input/readers.h"
#include "converter/store/store.h"
#include "converter/store/units.h"
#include "textio/layout.h"
#include "textio/statement.h"

namespace converter {

namespace {

// 32-bit integer sums that wrap past the 32-bit range, as the converter's count arithmetic does: a value
// count near the top of the range gives a negative header count, and the line numbers follow it.
std::int32_t wrap(std::int64_t sum)
{
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(sum & 0xFFFFFFFF));
}

// Prints the two abort records (message and the whole stored name) and ends the run as a failure.
[[noreturn]] void abort_scan(std::string_view message)
{
    textio::write(units::console, message);
    textio::write(units::console, fil(1).view());
    textio::stop_with_status(1);
}

}  // namespace

void scan_first_talv_file()
{
    if (nws <= 0) {
        return;
    }
    textio::open(units::scan, fil(1).view(), textio::Status::old_file, istat);
    iheader = wrap(std::int64_t{num_talv_data} + 18);
    if (istat != 0) {
        abort_scan("Could Not Open First TALV File to Count Lines");
    }

    // Header lines are skipped by count, whatever they hold.
    static const textio::Layout header_layout{"(A256)"};
    for (std::int32_t n = 1; n <= iheader; ++n) {
        textio::Statement s = textio::begin_read(units::scan, header_layout);
        s.get(buffer.span());
        s.end();
    }

    // Every seed-day record replaces iskip, so it ends at the last one; only the date is compared.
    bool seed_found = false;
    numlines = 0;
    while (!textio::end_of_file(units::scan)) {
        textio::Statement s = textio::begin_read(units::scan);
        s.get(ibasin);
        s.get(iyear);
        s.get(imonth);
        s.get(iday);
        s.get(ihr);
        s.get(imin);
        s.end();
        numlines = numlines + 1;
        if (iyear == yr0 && imonth == mo0 && iday == dy0) {
            iskip = wrap(std::int64_t{iheader} + numlines - 1);
            seed_found = true;
            textio::write(units::console, "Starting Date was found in TALV File at Line: ", iskip);
        }
    }
    textio::close(units::scan);

    if (!seed_found) {
        abort_scan("Could Not Find Seed Date in First TALV File");
    }
    // The readers skip iskip lines and take every line from the last seed-day record to the end of file 1.
    counter = wrap(std::int64_t{iheader} + numlines - iskip);
}

}  // namespace converter
