// The temperature-model boundary file: five systems, source series counted in the pairs-file form.
#include <array>

#include "converter/store/units.h"
#include "converter/writers/boundary_layout.h"
#include "converter/writers/writers.h"
#include "textio/statement.h"

namespace converter {

namespace {

// title, land-runoff, reach, point-source index/values/days, no-file value, multiplier, gate, message
const std::array<SystemDescriptor, 5> temp_systems{{
    {" Temp (Degree C)", &wtemp, &wtemp, 16, &csv_temp, &jultemp, 0.0f, nullptr, nullptr, "Temperature Written"},
    {" Salinty (ppt)", nullptr, nullptr, 0, nullptr, nullptr, 1.0f, nullptr, nullptr, "Salinty Written "},
    {" Bacteria", nullptr, nullptr, 0, nullptr, nullptr, 0.0f, nullptr, nullptr, "Bacteria Written "},
    {" Silts and Fine (mg/L)", &tssp, &tss, 12, &csv_tss, &jultss, 0.0f, nullptr, nullptr, "Silts and Fines Written"},
    {" Sands", nullptr, nullptr, 0, nullptr, nullptr, 0.0f, nullptr, nullptr, "Sands Written "},
}};

}  // namespace

void temp_out()
{
    textio::open(units::boundary, boundfile.trimmed(), textio::Status::unknown);
    write_system_count_record(5);
    for (const SystemDescriptor& system : temp_systems) {
        write_system_block(system, CountForm::pairs_file);
    }
    textio::close(units::boundary);
}

}  // namespace converter
