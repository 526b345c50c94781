// The temperature-model boundary file: five systems, source series counted in the pairs-file form.
#include <array>

#include "converter/store/units.h"
#include "converter/writers/boundary_layout.h"
#include "converter/writers/writers.h"
#include "textio/statement.h"

namespace converter {

namespace {

const std::array<SystemDescriptor, 5> temp_systems{{
    {.title = " Temp (Degree C)", .land_runoff = &wtemp, .reach = &wtemp, .csv_index = 16,
     .message = "Temperature Written"},
    {.title = " Salinty (ppt)", .no_file_value = 1.0f, .message = "Salinty Written "},
    {.title = " Bacteria", .message = "Bacteria Written "},
    {.title = " Silts and Fine (mg/L)", .land_runoff = &tssp, .reach = &tss, .csv_index = 12,
     .message = "Silts and Fines Written"},
    {.title = " Sands", .message = "Sands Written "},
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
