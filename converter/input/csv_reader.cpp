// The point-source CSV reader: the banner, the point counts and every point-source file's records.
#include <array>
#include <string_view>

#include "converter/input/readers.h"
#include "converter/store/store.h"
#include "converter/store/units.h"
#include "textio/layout.h"
#include "textio/statement.h"

namespace converter {

namespace {

constexpr std::array<std::string_view, 29> banner{
    "=============================================",
    "=  Point Source Information being read      =",
    "=  from csv files.  To insure proper        =",
    "=  mapping to KIVO use Index # listed       =",
    "=  below for KIVO State Variable            =",
    "=                                           =",
    "=  csv File Format:                         =",
    "=  index, year, month,day, hour, min, Value =",
    "=  1, 2014,1,1,12,0,0,10.34                 =",
    "=============================================",
    "     Index #     Variable     Units",
    "     -------     --------     -----",
    "        1       NH4         mg/L",
    "        2       NO3         mg/L",
    "        3       DON         mg/L",
    "        4       PON         mg/L",
    "        5       DIP         mg/L",
    "        6       DOP         mg/L",
    "        7       POP         mg/L",
    "        8       DO          mg/L",
    "        9       BOD 1       mg/L",
    "       10       BOD 2       mg/L",
    "       11       BOD 3       mg/L",
    "       12       TSS         mg/L",
    "       13       CHLA 1      ug/L",
    "       14       CHLA 2      ug/L",
    "       15       CHLA 3      ug/L",
    "       16       TEMP        Deg C",
    "       17       Flow        mgd",
};

// Reads one data record of the file on `unit` into nv1, the date fields and val.
void read_point_record(int unit)
{
    textio::Statement s = textio::begin_read(unit);
    s.get(nv1);
    s.get(yr);
    s.get(mo);
    s.get(day);
    s.get(hr);
    s.get(mn);
    s.get(val);
    s.end();
}

}  // namespace

void read_csv_files()
{
    if (ncf > 0) {
        for (std::string_view line : banner) {
            textio::write(units::console, line);
        }
    }

    const std::int32_t files = numfiles;
    for (i = 1; i <= files; ++i) {
        for (j = 0; j <= csv_variables; ++j) {
            jmax(i, j) = 0;
        }
    }

    static const textio::Layout processed_layout{"('File: ',A60,' Processed')"};
    const std::int32_t last_file = ncf;
    for (i = 1; i <= last_file; ++i) {
        // The i-th point-source file is read on unit i; the log's unit is private, so 99 is free.
        const int unit = i;
        textio::open(unit, fil(nws + i).trimmed(), textio::Status::old_file);
        textio::write_layout(units::console, processed_layout, fil(nws + i).view());
        textio::begin_read(unit).end();  // the header line
        nv1 = 0;
        while (!textio::end_of_file(unit)) {
            read_point_record(unit);
            rday = static_cast<float>(julian_day(mo, day, yr, hr, mn, j0));
            // Records before the seed day and unknown variable indexes are dropped without a trace.
            if (rday < 0.0f) {
                continue;
            }
            if (nv1 >= 1 && nv1 <= csv_variables) {
                const std::int32_t c = nv1;
                const std::int32_t k = nws + i;
                jmax(k, c) = jmax(k, c) + 1;
                const std::int32_t n = jmax(k, c);
                csv_values(c)(k, n) = val;
                csv_days(c)(k, n) = rday;
            }
        }
        textio::close(unit);
    }
}

}  // namespace converter
