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
// title, land-runoff, reach, point-source index/values/days, no-file value, multiplier, gate, message
const std::array<SystemDescriptor, 28> aeutro_systems{{
    {" Ammonia (mg/L)", &tnh4_pero, &tnh4, 1, &csv_nh4, &julnh, 0.0f, nullptr, nullptr, "Ammonia written"},
    {" Nitrate (mg/L)", &tno3_pero, &tno3, 2, &csv_nox, &julno, 0.0f, nullptr, nullptr, "Nitrate written"},
    {" Dissolved Organic Nitrogen (mg/L)", &don_pero, &don1, 3, &csv_don, &juldon, 0.0f, nullptr, nullptr,
     "Dissolved Organic Nitrogen"},
    {" Inorganic Phosphorus (mg/L)", &topo4_pero, &tpo4, 5, &csv_po4, &julpo, 0.0f, nullptr, nullptr,
     "Inorganic Phosphorus"},
    {" Dissolved Organic Phosphorus (mg/L)", &dop_pero, &dop1, 6, &csv_dop, &juldop, 0.0f, nullptr, nullptr,
     "Dissolved Organic Phosphorus"},
    {" Inorganic Silica (mg/L)", nullptr, nullptr, 0, nullptr, nullptr, 0.0f, nullptr, nullptr, "Inorganic Silica"},
    {" Dissolved Organic Silica (mg/L)", nullptr, nullptr, 0, nullptr, nullptr, 0.0f, nullptr, nullptr,
     "Dissolved Organic Silica"},
    {" CBOD1 (mg/L)", &bod1_pero, &bod1, 9, &csv_bodu1, &julbod1, 0.0f, nullptr, nullptr, "BOD 1 written"},
    {" BOD 2 (mg/L)", &bod2_pero, &bod2, 10, &csv_bodu2, &julbod2, 0.0f, nullptr, nullptr, "BOD 2 Written"},
    {" BOD 3 (mg/L)", &bod3_pero, &bod3, 11, &csv_bodu3, &julbod3, 0.0f, nullptr, nullptr, "BOD 3 Written"},
    {" Dissolved Oxygen  (mg/L)", &disso, &disso, 8, &csv_do, &juldo, 0.0f, nullptr, nullptr,
     "Dissolved Oxygen Written"},
    {" Detrital Carbon (mg/L)", &pon_pero, &pon1, 4, &csv_pon, &julpon, 0.0f, &poc_mult, nullptr,
     "Detrital Carbon Written "},
    {" Detrital Nitrogen (PON) (mg/L)", &pon_pero, &pon1, 4, &csv_pon, &julpon, 0.0f, nullptr, nullptr,
     "Detrital Nitrogen (PON) Written"},
    {" Detrital Phosphorus (POP) (mg/L)", &pop_pero, &pop1, 7, &csv_pop, &julpop, 0.0f, nullptr, nullptr,
     "Detrital Phosphorus (POP) Written"},
    {" Detrital Silica (mg/L)", nullptr, nullptr, 0, nullptr, nullptr, 0.0f, nullptr, nullptr,
     "Detrital Silica Written "},
    {" Total Detritus (mg/L)", nullptr, nullptr, 0, nullptr, nullptr, 0.0f, nullptr, nullptr, "Total Detritus"},
    {" Salinity (su)", nullptr, nullptr, 0, nullptr, nullptr, 0.0f, nullptr, nullptr, "Salinity Written "},
    {" Benthic Algae", nullptr, nullptr, 0, nullptr, nullptr, 0.0f, nullptr, nullptr, "Benthic Algae"},
    {" Benthic Algae N", nullptr, nullptr, 0, nullptr, nullptr, 0.0f, nullptr, nullptr, "Benthic Algae N"},
    {" Benthic Algae P", nullptr, nullptr, 0, nullptr, nullptr, 0.0f, nullptr, nullptr, "Benthic Algae P Written"},
    {" Solids 1 (mg/L)", &tssp, &tss, 12, &csv_tss, &jultss, 0.0f, nullptr, nullptr, "Solids 1 Written"},
    {" Solids 2", nullptr, nullptr, 0, nullptr, nullptr, 0.0f, nullptr, nullptr, "Solids 2"},
    {" Solids 3", nullptr, nullptr, 0, nullptr, nullptr, 0.0f, nullptr, nullptr, "Solids 3 Written"},
    {" Chla 1", &chla1, &chla1, 13, &csv_chla1, &julchla1, 1.0f, nullptr, nullptr, "Chla 1 Written"},
    {" Chla 2", nullptr, nullptr, 0, nullptr, nullptr, 1.0f, nullptr, nullptr, "Chla 2 Written"},
    {" Chla 3", nullptr, nullptr, 0, nullptr, nullptr, 1.0f, nullptr, nullptr, "Chla 3 Written"},
    {" pH", nullptr, nullptr, 0, nullptr, nullptr, 7.0f, nullptr, nullptr, "pH Written"},
    {" Alkalinity", nullptr, nullptr, 0, nullptr, nullptr, 0.0f, nullptr, nullptr, "Alkalinity Written"},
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
