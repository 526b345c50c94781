// The standard eutrophication boundary file: sixteen systems, with the boundary mapping table on the console.
#include <array>

#include "converter/store/units.h"
#include "converter/writers/boundary_layout.h"
#include "converter/writers/writers.h"
#include "textio/statement.h"

namespace converter {

namespace {

// Chla 1 is gated on its TALV column: while ichla1 is 0 every boundary holds the constant 1.0.
const std::array<SystemDescriptor, 16> eutro_systems{{
    {.title = " Ammonia (mg/L)", .land_runoff = &tnh4_pero, .reach = &tnh4, .csv_index = 1,
     .message = "Ammonia written"},
    {.title = " Nitrate (mg/L)", .land_runoff = &tno3_pero, .reach = &tno3, .csv_index = 2,
     .message = "Nitrate written"},
    {.title = " Inorganic Phosphorus (mg/L)", .land_runoff = &topo4_pero, .reach = &tpo4, .csv_index = 5,
     .message = "Inorganic Phosphorus"},
    {.title = " Chla 1", .land_runoff = &chla1, .reach = &chla1, .csv_index = 13,
     .no_file_value = 1.0f, .gate = &ichla1, .message = "Chla 1 Written"},
    {.title = " CBOD1 (mg/L)", .land_runoff = &bod1_pero, .reach = &bod1, .csv_index = 9, .message = "BOD 1 written"},
    {.title = " Dissolved Oxygen  (mg/L)", .land_runoff = &disso, .reach = &disso, .csv_index = 8,
     .message = "Dissolved Oxygen Written"},
    {.title = " Dissolved Organic Nitrogen (mg/L)", .land_runoff = &don_pero, .reach = &don1, .csv_index = 3,
     .message = "Dissolved Organic Nitrogen"},
    {.title = " Dissolved Organic Phosphorus (mg/L)", .land_runoff = &dop_pero, .reach = &dop1, .csv_index = 6,
     .message = "Dissolved Organic Phosphorus"},
    {.title = " Salinty (ppt)", .message = "Salinty Written "},
    {.title = " Benthic Algae", .message = "Benthic Algae"},
    {.title = " Detritus Carbon (mg/L)", .message = "Detritus Carbon Written"},
    {.title = " BOD 2 (mg/L)", .land_runoff = &bod2_pero, .reach = &bod2, .csv_index = 10,
     .message = "BOD 2 Written"},
    {.title = " BOD 3 (mg/L)", .land_runoff = &bod3_pero, .reach = &bod3, .csv_index = 11,
     .message = "BOD 3 Written"},
    {.title = " Detrital Nitrogen (PON) (mg/L)", .land_runoff = &pon_pero, .reach = &pon1, .csv_index = 4,
     .message = "Detrital Nitrogen (PON) Written"},
    {.title = " Detrital Phosphorus (POP) (mg/L)", .land_runoff = &pop_pero, .reach = &pop1, .csv_index = 7,
     .message = "Detrital Phosphorus (POP) Written"},
    {.title = " Solids 1 (mg/L)", .land_runoff = &tssp, .reach = &tss, .csv_index = 12,
     .message = "Solids 1 Written"},
}};

}  // namespace

void eutro_out()
{
    textio::open(units::boundary, boundfile.trimmed(), textio::Status::unknown);
    write_segment_table(units::console);
    write_system_count_record(16);
    for (const SystemDescriptor& system : eutro_systems) {
        write_system_block(system, CountForm::quoted_name);
    }
    textio::close(units::boundary);
}

}  // namespace converter
