// The advanced eutrophication boundary file: 28 systems, the segment table in the diagnostic log, and the
// boundary file left open until the program stops.
#include <array>

#include "converter/store/units.h"
#include "converter/writers/boundary_layout.h"
#include "converter/writers/writers.h"
#include "textio/statement.h"

namespace converter {

namespace {

// Detrital Carbon is PON times poc_mult; Chla 1 gives a boundary without a file 1.0.
const std::array<SystemDescriptor, 28> aeutro_systems{{
    {.title = " Ammonia (mg/L)", .land_runoff = &tnh4_pero, .reach = &tnh4, .csv_index = 1,
     .message = "Ammonia written"},
    {.title = " Nitrate (mg/L)", .land_runoff = &tno3_pero, .reach = &tno3, .csv_index = 2,
     .message = "Nitrate written"},
    {.title = " Dissolved Organic Nitrogen (mg/L)", .land_runoff = &don_pero, .reach = &don1, .csv_index = 3,
     .message = "Dissolved Organic Nitrogen"},
    {.title = " Inorganic Phosphorus (mg/L)", .land_runoff = &topo4_pero, .reach = &tpo4, .csv_index = 5,
     .message = "Inorganic Phosphorus"},
    {.title = " Dissolved Organic Phosphorus (mg/L)", .land_runoff = &dop_pero, .reach = &dop1, .csv_index = 6,
     .message = "Dissolved Organic Phosphorus"},
    {.title = " Inorganic Silica (mg/L)", .message = "Inorganic Silica"},
    {.title = " Dissolved Organic Silica (mg/L)", .message = "Dissolved Organic Silica"},
    {.title = " CBOD1 (mg/L)", .land_runoff = &bod1_pero, .reach = &bod1, .csv_index = 9, .message = "BOD 1 written"},
    {.title = " BOD 2 (mg/L)", .land_runoff = &bod2_pero, .reach = &bod2, .csv_index = 10,
     .message = "BOD 2 Written"},
    {.title = " BOD 3 (mg/L)", .land_runoff = &bod3_pero, .reach = &bod3, .csv_index = 11,
     .message = "BOD 3 Written"},
    {.title = " Dissolved Oxygen  (mg/L)", .land_runoff = &disso, .reach = &disso, .csv_index = 8,
     .message = "Dissolved Oxygen Written"},
    {.title = " Detrital Carbon (mg/L)", .land_runoff = &pon_pero, .reach = &pon1, .csv_index = 4,
     .multiplier = &poc_mult, .message = "Detrital Carbon Written "},
    {.title = " Detrital Nitrogen (PON) (mg/L)", .land_runoff = &pon_pero, .reach = &pon1, .csv_index = 4,
     .message = "Detrital Nitrogen (PON) Written"},
    {.title = " Detrital Phosphorus (POP) (mg/L)", .land_runoff = &pop_pero, .reach = &pop1, .csv_index = 7,
     .message = "Detrital Phosphorus (POP) Written"},
    {.title = " Detrital Silica (mg/L)", .message = "Detrital Silica Written "},
    {.title = " Total Detritus (mg/L)", .message = "Total Detritus"},
    {.title = " Salinity (su)", .message = "Salinity Written "},
    {.title = " Benthic Algae", .message = "Benthic Algae"},
    {.title = " Benthic Algae N", .message = "Benthic Algae N"},
    {.title = " Benthic Algae P", .message = "Benthic Algae P Written"},
    {.title = " Solids 1 (mg/L)", .land_runoff = &tssp, .reach = &tss, .csv_index = 12,
     .message = "Solids 1 Written"},
    {.title = " Solids 2", .message = "Solids 2"},
    {.title = " Solids 3", .message = "Solids 3 Written"},
    {.title = " Chla 1", .land_runoff = &chla1, .reach = &chla1, .csv_index = 13,
     .no_file_value = 1.0f, .message = "Chla 1 Written"},
    {.title = " Chla 2", .no_file_value = 1.0f, .message = "Chla 2 Written"},
    {.title = " Chla 3", .no_file_value = 1.0f, .message = "Chla 3 Written"},
    {.title = " pH", .no_file_value = 7.0f, .message = "pH Written"},
    {.title = " Alkalinity", .message = "Alkalinity Written"},
}};

}  // namespace

void ma_out()
{
    textio::open(units::boundary, boundfile.trimmed(), textio::Status::unknown);
    if (debug) {
        write_segment_table(units::log);
    }
    write_system_count_record(28);
    for (const SystemDescriptor& system : aeutro_systems) {
        write_system_block(system, CountForm::quoted_name);
    }
}

}  // namespace converter
